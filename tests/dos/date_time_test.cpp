/*
 * Checks that a date and a time pack into one 32-bit stamp, date in the high half, that stamps
 * outside 1980 to 2107 become the nearest end of that range, and that unpacking gives the fields
 * back with the second rounded down to even.
 */
#include "dos/date_time.h"

#include <gtest/gtest.h>

namespace luma::dos {
namespace {

TEST(PackDateTime, PacksFieldsAsDosDoes) {
    // 1995-07-04 13:45:31: date (15 << 9) | (7 << 5) | 4, time (13 << 11) | (45 << 5) | 15.
    EXPECT_EQ(PackDateTime(1995, 7, 4, 13, 45, 31), (0x1EE4u << 16) | 0x6DAFu);
    EXPECT_EQ(PackDateTime(1980, 1, 1, 0, 0, 0), 0x00210000u);
}

TEST(PackDateTime, ClampsToTheDosRange) {
    struct Case {
        int year, month, day, hour, minute, second;
        std::uint32_t expected;
    };
    const std::uint32_t earliest = PackDateTime(1980, 1, 1, 0, 0, 0);
    const std::uint32_t latest = PackDateTime(2107, 12, 31, 23, 59, 58);
    // Clamping replaces the whole stamp, not just the year: 2108-01-01 becomes the last moment of
    // 2107. The final case is in range and meets latest by halving, 59 / 2 = 29.
    const Case cases[] = {
        {1979, 12, 31, 23, 59, 59, earliest}, {1900, 6, 15, 12, 0, 0, earliest},
        {2108, 1, 1, 0, 0, 0, latest},        {2500, 6, 1, 1, 1, 1, latest},
        {2107, 12, 31, 23, 59, 59, latest},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
    }
    DateTimeParts last = UnpackDateTime(latest);
    EXPECT_EQ(last.year, 2107);
    EXPECT_EQ(last.month, 12);
    EXPECT_EQ(last.day, 31);
    EXPECT_EQ(last.hour, 23);
    EXPECT_EQ(last.minute, 59);
    EXPECT_EQ(last.second, 58);
}

TEST(UnpackDateTime, RoundTripsWithEvenSeconds) {
    // Second 9 is stored as 9 / 2 = 4 and comes back as 8.
    DateTimeParts p = UnpackDateTime(PackDateTime(2024, 2, 29, 7, 8, 9));
    EXPECT_EQ(p.year, 2024);
    EXPECT_EQ(p.month, 2);
    EXPECT_EQ(p.day, 29);
    EXPECT_EQ(p.hour, 7);
    EXPECT_EQ(p.minute, 8);
    EXPECT_EQ(p.second, 8);
}

} // namespace
} // namespace luma::dos
