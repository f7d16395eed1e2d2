/*
 * Pins the exact text and bytes that the lister's text helpers produce by comparing them with
 * expected values. Most tests push a table of cases through one function. The helpers that write
 * into a caller's buffer are checked either through the length they return or through '#' bytes
 * around the expected output. The tests share no state and can run in any order.
 */
#include "lister/text_utils.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace luma::lister;

TEST(PadText, PadsAndCuts) {
    struct Case {
        const char* text;
        // An int prints as a number in the failure message, where a std::uint8_t would print as a
        // character.
        int width;
        char fill;
        const char* expected;
    } cases[] = {
        {"AB", 8, ' ', "AB      "},         {"EXE", 3, ' ', "EXE"}, {"", 3, ' ', "   "},
        {"ABCDEFGHIJ", 8, ' ', "ABCDEFGH"}, {"X", 4, '_', "X___"},  {"ABC", 0, ' ', ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PadText(c.text, static_cast<std::uint8_t>(c.width), c.fill), c.expected)
            << c.text << " to " << c.width;
}

// Mode L strips at the front, T at the end, B at both, and the unknown Q changes nothing. For
// "..." under A, removing place 0 leaves two dots, removing place 1 leaves one, and place 2 is
// past the end, so one dot survives.
TEST(StripChar, Modes) {
    struct Case {
        char mode;
        const char* text;
        const char* expected;
    } cases[] = {
        {'A', "MYDISK.001", "MYDISK001"},
        {'a', "A.B.C", "ABC"},
        {'A', "NODOTS", "NODOTS"},
        {'A', "", ""},
        // The removed character's successor moves into the visited place.
        {'A', "A..B", "A.B"},
        {'A', "...", "."},
        {'L', ".A.B.", "A.B."},
        {'T', ".A.B.", ".A.B"},
        {'B', ".A.B.", "A.B"},
        {'b', ".", ""},
        {'L', "NONE", "NONE"},
        {'Q', "A.B", "A.B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripChar(c.mode, '.', c.text), c.expected) << c.mode << " " << c.text;
}

// The text holds no '.', so the loss of 20 characters can come only from the cut.
TEST(StripChar, CutsTo80OnEntry) {
    const std::string text(100, 'x');
    EXPECT_EQ(StripChar('A', '.', text), std::string(80, 'x'));
}

// 1.25, 0.125 and 0.5 are exact in binary and so are true ties, which rounding to even would turn
// into 1.2, 0.12 and 0. The width is only a minimum: 1234.5 at width 3 still gives all of "1235".
// A negative value that rounds to zero loses its sign.
TEST(RealText, RoundsHalvesAwayFromZero) {
    struct Case {
        double value;
        int width;
        int decimals;
        const char* expected;
    } cases[] = {
        {1.25, 0, 1, "1.3"},      {0.04, 0, 1, "0.0"},
        {2, 0, 1, "2.0"},         {2, 6, 1, "   2.0"},
        {-1.25, 0, 1, "-1.3"},    {-2.5, 7, 1, "   -2.5"},
        {1234.5, 3, 0, "1235"},   {0.5, 0, 0, "1"},
        {999.96, 0, 1, "1000.0"}, {1.430511474609375, 0, 1, "1.4"},
        {0.125, 0, 2, "0.13"},    {-0.04, 0, 1, "0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RealText(c.value, c.width, c.decimals), c.expected)
            << c.value << " " << c.width << " " << c.decimals;
}

// -100 guards against a comma straight after the sign. The 64-bit minimum has no positive
// counterpart in its own type, so plain negation would overflow.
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
    // Widened before the shift so that the later products are computed in ByteTotal; twice this is
    // 2^63, one more than INT64_MAX.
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
    // Exactly the 20 digits of UINT64_MAX, with no room for a terminator; the returned count gives
    // the length.
    char out[20];
    std::uint64_t value = 0;
    EXPECT_EQ(std::string(out, DecimalDigits(out, 0)), "0");
    for (int digits = 1; digits <= 19; ++digits) {
        // Builds 1, 12, 123 and so on, with a 0 as the tenth digit. The second check below uses 9,
        // 119, 1229, and at the last step reaches 20 digits while still fitting in 64 bits.
        value = value * 10 + static_cast<std::uint64_t>(digits % 10);
        EXPECT_EQ(std::string(out, DecimalDigits(out, value)), std::to_string(value));
        EXPECT_EQ(std::string(out, DecimalDigits(out, value * 10 - 1)),
                  std::to_string(value * 10 - 1));
    }
    EXPECT_EQ(std::string(out, DecimalDigits(out, UINT64_MAX)), "18446744073709551615");
    EXPECT_EQ(std::string(out, DecimalDigits(out, 10000000000000000000ull)),
              "10000000000000000000");
    EXPECT_EQ(GroupThousands(INT64_MIN), "-9,223,372,036,854,775,808");
}

TEST(PadText, InPlaceFormWritesExactlyTheWidth) {
    char out[10];
    std::memset(out, '#', sizeof out);
    PadInto(out, "ABCDEFGHIJ", 8, ' ');
    EXPECT_EQ(std::string(out, 10), "ABCDEFGH##");
    // Empty text gives fill alone, and DEFGH left from the first call shows that nothing past the
    // third byte is touched.
    PadInto(out, {}, 3, '.');
    EXPECT_EQ(std::string(out, 10), "...DEFGH##");
}

TEST(CopySmall, CopiesExactlyNBytes) {
    // Longer than the largest n, so that a copy running too far would put source characters over
    // the '#' bytes.
    const char source[] = "0123456789ABCDEFGH";
    for (std::size_t n = 0; n <= 16; ++n) {
        char out[20];
        std::memset(out, '#', sizeof out);
        CopySmall(out, source, n);
        EXPECT_EQ(std::string(out, 20), std::string(source, n) + std::string(20 - n, '#')) << n;
    }
}
