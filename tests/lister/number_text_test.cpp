/*
 * Holds the decimal formatters to literal texts and std::to_string where sign, digit count or
 * integer width changes. DecimalDigits returns the length of what it put in the buffer, so each
 * check builds its string from that count and needs no terminator.
 */
#include "lister/number_text.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace luma::lister;

TEST(GroupThousands, GroupsFromTheRight) {
    struct Case {
        std::int64_t value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-100, "-100"},
        {-123456, "-123,456"},
        {std::numeric_limits<std::int32_t>::min(), "-2,147,483,648"},
        {5000000000LL, "5,000,000,000"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(GroupThousands(c.value), c.expected) << c.value;
}

// Totals of many 64-bit sizes: exact where a 64-bit sum would wrap.
TEST(GroupThousands, WideTotalsAreExact) {
    // 2^62 still fits a signed 64-bit integer; doubled it is 2^63, one past INT64_MAX.
    const ByteTotal twoTo62 = ByteTotal{1} << 62;
    struct Case {
        ByteTotal value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {twoTo62 * 2, "9,223,372,036,854,775,808"},
        {ByteTotal{INT64_MAX} * 3, "27,670,116,110,564,327,421"},
        {ByteTotal{10000000000000000000ull}, "10,000,000,000,000,000,000"},
        {ByteTotal{10000000000000000000ull} * 10 + 7, "100,000,000,000,000,000,007"},
        {-(ByteTotal{1} << 100), "-1,267,650,600,228,229,401,496,703,205,376"},
        {-1, "-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(GroupThousandsWide(c.value), c.expected);
}

TEST(DecimalDigits, EveryLength) {
    // Exactly the 20 digits of UINT64_MAX, with no room for a terminator.
    char out[20];
    std::uint64_t value = 0;
    EXPECT_EQ(std::string(out, DecimalDigits(out, 0)), "0");
    for (int digits = 1; digits <= 19; ++digits) {
        // Appends the next digit: 1, 12, 123, and after ten rounds 1234567890.
        value = value * 10 + static_cast<std::uint64_t>(digits % 10);
        EXPECT_EQ(std::string(out, DecimalDigits(out, value)), std::to_string(value));
        // 1 gives 9, 12 gives 119, and the 19-digit value gives 12345678901234567889, which still
        // fits; a twentieth round would wrap.
        EXPECT_EQ(std::string(out, DecimalDigits(out, value * 10 - 1)),
                  std::to_string(value * 10 - 1));
    }
    EXPECT_EQ(std::string(out, DecimalDigits(out, UINT64_MAX)), "18446744073709551615");
    // The smallest 20-digit number.
    EXPECT_EQ(std::string(out, DecimalDigits(out, 10000000000000000000ull)),
              "10000000000000000000");
    // The magnitude, 2^63, has no positive std::int64_t.
    EXPECT_EQ(GroupThousands(INT64_MIN), "-9,223,372,036,854,775,808");
}
