/*
 * Checks how a directory entry's name, size, attributes, date and time become text, which colour
 * the entry gets, and how the rule lines are laid out. Small wrappers turn the in-place writers,
 * which fill a caller's buffer, into strings. Tables of fixed cases come first in many tests,
 * followed by sweeps that compare the writers with string-returning counterparts or with
 * arithmetic done in the test. The colour lookup is compared in the same way with the settings
 * block's own search.
 */
#include "lister/entry_format.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "entry_fixture.h"
#include "reference_format.h"

using namespace luma;
using enum luma::DefaultsByte;
using namespace luma::lister;
using namespace luma::lister::testing;

namespace {

// The program's in-place texts as strings.
std::string FormattedSize(std::int64_t size, bool megabyteSizes) {
    // FormatSize returns the length it wrote, and the string is cut by that length rather than by
    // a terminator.
    char text[SIZE_TEXT_MAX];
    return std::string(text, FormatSize(text, size, megabyteSizes));
}
std::string FormattedAttributes(std::uint8_t attribute, std::string_view filler) {
    // Room for four fillers, so an empty filler leaves none and nothing may be written. The '#'
    // bytes would show any position that was counted in the result but not filled.
    std::string text(4 * filler.size(), '#');
    text.resize(FormatAttributes(text.data(), attribute, filler));
    return text;
}
std::string FormattedDate(std::uint32_t dateTime) {
    // Dates and times have a fixed length, so the whole array is the text.
    char text[DATE_TEXT_SIZE];
    FormatDate(text, dateTime);
    return std::string(text, sizeof text);
}
std::string FormattedTime(std::uint32_t dateTime) {
    char text[TIME_TEXT_SIZE];
    FormatTime(text, dateTime);
    return std::string(text, sizeof text);
}

} // namespace

// 1.25 and 0.125 are exact in binary and so are true halves, which go to 1.3 and 0.13. The width
// is only a minimum: 1234.5 in width 3 still gives all of "1235". A negative value that rounds to
// zero loses its sign. 1.430511474609375 is 1,500,000 bytes in units of 2^20.
TEST(ReferenceFormat, RealTextRoundsHalvesAwayFromZero) {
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

TEST(EntryFormat, PadIntoPadsAndCuts) {
    struct Case {
        const char* text;
        int width;
        char fill;
        const char* expected;
    } cases[] = {
        {"AB", 8, ' ', "AB      "},         {"EXE", 3, ' ', "EXE"}, {"", 3, ' ', "   "},
        {"ABCDEFGHIJ", 8, ' ', "ABCDEFGH"}, {"X", 4, '_', "X___"},  {"ABC", 0, ' ', ""},
    };
    for (const auto& c : cases) {
        const auto width = static_cast<std::uint8_t>(c.width);
        // Filled with '#', so that a position PadInto skips does not pass for a blank.
        std::string out(width, '#');
        PadInto(out.data(), c.text, width, c.fill);
        EXPECT_EQ(out, c.expected) << c.text << " to " << c.width;
        EXPECT_EQ(PadText(c.text, width, c.fill), c.expected) << c.text << " to " << c.width;
    }
}

// The buffer is longer than the field, to catch a write past the width. The second call replaces
// only "ABC" by dots; the 'D' after them shows that no terminator is added.
TEST(EntryFormat, PadIntoWritesExactlyTheWidth) {
    char out[10];
    std::memset(out, '#', sizeof out);
    PadInto(out, "ABCDEFGHIJ", 8, ' ');
    EXPECT_EQ(std::string(out, 10), "ABCDEFGH##");
    PadInto(out, {}, 3, '.');
    EXPECT_EQ(std::string(out, 10), "...DEFGH##");
}

// The base keeps at most eight bytes and the extension three. A dot in first place does not split,
// so "." and ".." stay whole, and ".ABCDEFGH" is merely cut to eight bytes. "ABCDEFGHI.JK" loses
// its 'I', but the dot behind it is still found. In "ABCDEFGH...." the first dot splits and the
// next three are the extension.
TEST(EntryFormat, SplitName) {
    struct Case {
        const char* name;
        const char* base;
        const char* extension;
    } cases[] = {
        {"README", "README", ""},
        {"A.TXT", "A", "TXT"},
        {".", ".", ""},
        {"..", "..", ""},
        {"LUMALST.EXE", "LUMALST", "EXE"},
        {"ABCDEFGH.I", "ABCDEFGH", "I"},
        {"X.", "X", ""},
        {"A.B.C", "A", "B.C"},
        {"ABCDEFGHIJ", "ABCDEFGH", ""},
        // Eight bytes and more: the first dot in or after the first eight.
        {"ABCDEFG.HIJ", "ABCDEFG", "HIJ"},
        {"A.BCDEFGHI", "A", "BCD"},
        {".ABCDEFGH", ".ABCDEFG", ""},
        {"ABCDEFGHI.JK", "ABCDEFGH", "JK"},
        {"ABCDEFGH....", "ABCDEFGH", "..."},
        {"AB.CD.EF.GH", "AB", "CD."},
    };
    for (const auto& c : cases) {
        const EntryName name = SplitEntryName(c.name);
        EXPECT_EQ(name.base, c.base) << c.name;
        EXPECT_EQ(name.extension, c.extension) << c.name;
    }
}

// With megabyte sizes on, units begin at 1,000,000 bytes, otherwise above 9,999,999. 1,500,000 /
// 1,048,576 is 1.43, hence "1.4mb". The change to terabytes lies at 999.95gb, which is
// 1,073,688,136,908.8 bytes, so the counts ending in 908 and 909 fall on either side of it.
TEST(EntryFormat, SizeText) {
    struct Case {
        std::int64_t size;
        bool megabytes;
        const char* expected;
    } cases[] = {
        {0, true, "0"},
        {999999, true, "999999"},
        {1000000, true, "1.0mb"},
        {1500000, true, "1.4mb"},
        {1000000, false, "1000000"},
        {9999999, false, "9999999"},
        {10000000, false, "9.5mb"},
        {1048523264LL, true, "999.9mb"},
        // Megabyte texts of 8 characters become gigabytes, and so on up.
        {1048576LL * 1000, true, "1.0gb"},
        {1048524000LL, true, "1.0gb"}, // 999.9504mb would round to 1000.0mb
        {1200000000LL, true, "1.1gb"},
        {1200000000LL, false, "1.1gb"},
        {5LL * 1024 * 1048576, true, "5.0gb"},
        {1073688136908LL, true, "999.9gb"},
        {1073688136909LL, true, "1.0tb"},
        {3LL << 40, false, "3.0tb"},
        {1LL << 50, true, "1.0pb"},
        {1LL << 62, true, "4.0eb"},
        {INT64_MAX, true, "8.0eb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormattedSize(c.size, c.megabytes), c.expected) << c.size << " " << c.megabytes;
        EXPECT_EQ(SizeText(c.size, c.megabytes), c.expected) << c.size << " " << c.megabytes;
    }
}

// The letters stand in the fixed order A, R, H, S for the bits 0x20, 0x01, 0x02 and 0x04, and a
// clear bit shows the filler. The directory bit 0x10 has no letter. An empty filler suppresses the
// letters as well, so even 0x27 gives no text.
TEST(EntryFormat, AttributeText) {
    struct Case {
        std::uint8_t attribute;
        const char* filler;
        const char* expected;
    } cases[] = {
        {0x00, "_", "____"}, {0x20, "_", "A___"}, {0x21, "_", "AR__"}, {0x27, "_", "ARHS"},
        {0x06, ".", "..HS"}, {0x10, "_", "____"}, {0x27, "", ""},      {0x04, " ", "   S"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormattedAttributes(c.attribute, c.filler), c.expected)
            << int(c.attribute) << " '" << c.filler << "'";
    // Every attribute byte, with fillers of every length up to the field's.
    for (int attribute = 0; attribute < 256; ++attribute)
        for (std::string_view filler : {"", "_", " ", "ab", ".:;"})
            EXPECT_EQ(FormattedAttributes(static_cast<std::uint8_t>(attribute), filler),
                      AttributeText(static_cast<std::uint8_t>(attribute), filler))
                << attribute << " '" << filler << "'";
}

// The letters worked out once give every attribute byte's as
// FormatAttributes does over the filler's first byte.
TEST(EntryFormat, AttributeLettersAreTheFormattedOnes) {
    // Only the first byte of a filler counts here, so "ab" must answer as "a" does. \xFA covers a
    // byte that is negative where char is signed.
    for (std::string_view filler : {"", "_", " ", "\xFA", "ab"}) {
        const AttributeLetters letters(filler);
        for (int attribute = 0; attribute < 256; ++attribute)
            EXPECT_EQ(
                letters.Of(static_cast<std::uint8_t>(attribute)),
                FormattedAttributes(static_cast<std::uint8_t>(attribute), filler.substr(0, 1)))
                << attribute << " '" << filler << "'";
    }
}

TEST(EntryFormat, DateAndTimeTexts) {
    EXPECT_EQ(ZeroPadded(7, 2), "07");
    // Only the last digits are kept, as a two-digit year needs.
    EXPECT_EQ(ZeroPadded(1995, 2), "95");
    EXPECT_EQ(ZeroPadded(0, 2), "00");
    EXPECT_EQ(FormattedDate(Packed(1995, 7, 4, 13, 5)), "07-04-95");
    EXPECT_EQ(FormattedTime(Packed(1995, 7, 4, 13, 5)), "13:05");
    EXPECT_EQ(FormattedDate(Packed(2026, 12, 31, 0, 0)), "12-31-26");
    EXPECT_EQ(FormattedTime(Packed(2026, 12, 31, 0, 0)), "00:00");
    EXPECT_EQ(FormattedDate(Packed(2000, 1, 1, 23, 59)), "01-01-00");
    // The 58 seconds are dropped, not rounded up into the next minute.
    EXPECT_EQ(FormattedTime(Packed(2000, 1, 1, 23, 59, 58)), "23:59");
    EXPECT_EQ(DateText(Packed(1995, 7, 4, 13, 5)), "07-04-95");
    EXPECT_EQ(TimeText(Packed(2000, 1, 1, 23, 59, 58)), "23:59");
    // Every packed date and every packed time, fields out of range included.
    for (std::uint32_t half = 0; half <= 0xFFFF; ++half) {
        // The date is the upper half of the packed value and the time the lower, so one 16-bit
        // count covers both. An assertion that stops the test keeps one mistake from being
        // reported 65,536 times.
        ASSERT_EQ(FormattedDate(half << 16), DateText(half << 16)) << half;
        ASSERT_EQ(FormattedTime(half), TimeText(half)) << half;
    }
}

// For a file the system colour comes before the hidden one, and both before the extension's. A
// directory takes the hidden colour if it is hidden, but its system bit changes nothing.
// Extensions match by exact case, so "A.exe" gets the default colour while "A.EXE" gets its own.
TEST(EntryFormat, EntryColor) {
    SettingsBlock settings = ShippedSettings();
    // Four different values, so that a result tells which of these rules was applied.
    settings[directoryColor] = 0x10;
    settings[hiddenColor] = 0x08;
    settings[systemColor] = 0x05;
    settings[defaultColor] = 0x07;
    // The first empty entry decides for files without an extension; a later
    // one is never reached.
    SettingsBlock shipped = settings;
    // This copy was made before entry 10 gets its colour below. README therefore falls back to
    // 0x07 in it, although entry 12 is coloured, and is 0x0C with the other block.
    shipped.extensionColors[12] = 0x0E;
    settings.extensionColors[10] = 0x0C;
    // Colour 0 ahead of a second EXE entry: the default colour.
    SettingsBlock zeroFirst = settings;
    zeroFirst.extensionColors[0] = 0;
    zeroFirst.SetExtensionText(20, "EXE");
    zeroFirst.extensionColors[20] = 0x0C;

    // The records belong to the arena, which must outlive the pointers taken from it in the loop.
    EntryArena arena;
    struct Case {
        const char* name;
        std::uint8_t attribute;
        const SettingsBlock* block;
        std::uint8_t expected;
    } cases[] = {
        {"SUB", ATTR_DIRECTORY, &settings, 0x10},
        {".GIT", ATTR_DIRECTORY | ATTR_HIDDEN, &settings, 0x08},
        {"SYS.DIR", ATTR_DIRECTORY | ATTR_SYSTEM, &settings, 0x10},
        {"HID.EXE", ATTR_HIDDEN | ATTR_ARCHIVE, &settings, 0x08},
        {"SYS.EXE", ATTR_SYSTEM, &settings, 0x05},
        {"BOTH.EXE", ATTR_SYSTEM | ATTR_HIDDEN, &settings, 0x05},
        {"A.EXE", ATTR_ARCHIVE, &settings, 0x0A},
        {"A.ZIP", ATTR_ARCHIVE, &settings, 0x30},
        {"A.XYZ", ATTR_ARCHIVE, &settings, 0x07},
        {"README", ATTR_ARCHIVE, &settings, 0x0C},
        {"README", ATTR_ARCHIVE, &shipped, 0x07},
        {"A.EXE", ATTR_ARCHIVE, &zeroFirst, 0x07},
        {"A.exe", ATTR_ARCHIVE, &settings, 0x07},
    };
    for (const auto& c : cases) {
        const EntryRecord* entry = arena.Create(c.attribute, 0, 0, c.name);
        // Made from the same block that EntryColor receives; a table from another block would mix
        // two sets of colours.
        const ExtensionColorTable extensions(*c.block);
        EXPECT_EQ(EntryColor(*entry, SplitEntryName(entry->Name()).extension, *c.block, extensions),
                  c.expected)
            << c.name;
    }
}

// With four columns each joint follows 19 rule characters, and 4 * 19 + 3 joints make 79. Six
// columns give 6 * 12 + 5 = 77. Three columns are the exception: 3 * 25 + 2 is 77, but the rule is
// 78 long.
TEST(EntryFormat, RuleLines) {
    struct Case {
        int columns;
        std::size_t length;
        std::vector<std::size_t> joints;
    } cases[] = {
        {2, 79, {39}},
        {3, 78, {25, 51}},
        {4, 79, {19, 39, 59}},
        {6, 77, {12, 25, 38, 51, 64}},
    };
    for (const auto& c : cases) {
        const std::string line = RuleLine(c.columns, TOP_JOINT);
        ASSERT_EQ(line.size(), c.length) << c.columns;
        std::vector<std::size_t> joints;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // The cast keeps a byte from 0x80 up from comparing as a negative number where char is
            // signed.
            if (static_cast<std::uint8_t>(line[i]) == TOP_JOINT)
                joints.push_back(i);
            else
                EXPECT_EQ(static_cast<std::uint8_t>(line[i]), RULE_CHAR) << c.columns << " " << i;
        }
        EXPECT_EQ(joints, c.joints) << c.columns;
    }
}

// Every layout at the widths that matter: a narrow screen shows the columns
// that fit side by side and a rule over them alone; 80 columns and more, the
// layout whole.
TEST(EntryFormat, ColumnsAndRulesFitTheWidth) {
    // Four-column entries are 19 wide with a bar between them: in 60 columns three take 3 * 19 + 2
    // = 59, and a fourth would need 79. Six-column entries in 60 give 4 * 12 + 3 = 51, as five
    // would need 64.
    struct Case {
        int columns;
        int width;
        int shown;
        std::size_t ruleLength;
    } cases[] = {
        {2, 40, 1, 39},
        {2, 60, 1, 39},
        {2, 79, 2, 79},
        {2, 80, 2, 79},
        {2, 120, 2, 79},
        {3, 40, 1, 26},
        {3, 60, 2, 52},
        {3, 79, 3, 78},
        {3, 80, 3, 78},
        {3, 120, 3, 78},
        {4, 40, 2, 39},
        {4, 60, 3, 59},
        {4, 79, 4, 79},
        {4, 80, 4, 79},
        {4, 120, 4, 79},
        {6, 40, 3, 38},
        {6, 60, 4, 51},
        {6, 79, 6, 77},
        {6, 80, 6, 77},
        {6, 120, 6, 77},
        // A single entry wider than the screen: one column, its rule cut.
        {2, 30, 1, 30},
        {3, 20, 1, 20},
        {4, 19, 1, 19},
        {6, 5, 1, 5},
    };
    for (const auto& c : cases) {
        const std::string what =
            std::to_string(c.columns) + " columns in " + std::to_string(c.width);
        const int shown = ColumnsThatFit(c.columns, c.width);
        EXPECT_EQ(shown, c.shown) << what;
        // The entries and their bars fit, unless one entry alone is wider.
        if (c.width < 80 && shown > 1) {
            EXPECT_LE(shown * EntryWidth(c.columns) + shown - 1, c.width) << what;
        }
        const std::string rule = RuleLine(c.columns, BOTTOM_JOINT, c.width);
        EXPECT_EQ(rule.size(), c.ruleLength) << what;
        std::size_t joints = 0;
        // Each comparison adds 0 or 1. A single column has no neighbour, so its rule must hold no
        // joint, even when it is cut to the screen.
        for (char ch : rule) joints += static_cast<std::uint8_t>(ch) == BOTTOM_JOINT;
        EXPECT_EQ(joints, static_cast<std::size_t>(shown - 1)) << what;
        // From 80 columns on, passing the width must make no difference to the rule.
        if (c.width >= 80) {
            EXPECT_EQ(rule, RuleLine(c.columns, BOTTOM_JOINT)) << what;
        }
    }
}

// Sizes around every rounding step of each unit, and far beyond 2^53 where
// a floating-point division would round: the text is always the size in
// tenths of the first unit (2^20, 2^30, ...) whose text fits 7 characters,
// halves up, and never longer than 7.
TEST(EntryFormat, SizeTextRoundsInTenthsOfTheFittingUnit) {
    // Whole units and the remainder apart, so that nothing overflows.
    auto reference = [](std::int64_t size) {
        // Unsigned, because ten times the largest remainder, nearly 10 * 2^60, is more than a
        // signed 64-bit number holds.
        const auto bytes = static_cast<std::uint64_t>(size);
        const char letters[] = "mgtpe";
        for (int k = 0; k < 5; ++k) {
            const int shift = 20 + 10 * k;
            const std::uint64_t whole = bytes >> shift;
            const std::uint64_t rest = bytes & ((std::uint64_t{1} << shift) - 1);
            const std::uint64_t rest10 = rest * 10; // below 10 * 2^60
            // Whole tenths plus the bit just below them, which rounds halves up. For 1,500,000
            // bytes the whole part is 1 and the remainder 451,424; ten times that holds 2^20 four
            // times, and what is left is under half, so t is 14, written "1.4mb".
            std::uint64_t t = whole * 10 + (rest10 >> shift) + ((rest10 >> (shift - 1)) & 1);
            // 10,000 tenths would read "1000.0" and, with the unit, take 8 characters, so the next
            // unit is tried.
            if (t >= 10000) continue;
            return std::to_string(t / 10) + "." + std::to_string(t % 10) + letters[k] + "b";
        }
        // Not reached by a 64-bit size, which is at most 160 tenths of the last unit; it only
        // gives the lambda a value on every path.
        return std::string("none");
    };
    // The limits of the plain digits, an exact 50 * 2^20 with its neighbours, and the values
    // around 2^53, where a double can no longer hold every whole number.
    std::vector<std::int64_t> sizes = {1000000,
                                       1048576,
                                       9999999,
                                       10000000,
                                       52428799,
                                       52428800,
                                       52428801,
                                       (1LL << 53) - 1,
                                       1LL << 53,
                                       (1LL << 53) + 1,
                                       (1LL << 62) + 12345,
                                       INT64_MAX};
    // Triples of neighbouring sizes, 1,048,570 bytes apart. That is six less than 2^20, so each
    // triple falls a little lower within its megabyte than the one before.
    for (std::int64_t half = 52428; half < 60000000; half += 104857) {
        sizes.push_back(half * 10 - 1);
        sizes.push_back(half * 10);
        sizes.push_back(half * 10 + 1);
    }
    // The steps where one unit's text no longer fits and the next begins.
    for (int shift = 20; shift <= 50; shift += 10) {
        // 19999 / 20 is 999.95, the point where a text would round to 1000.0. For shift 20 this
        // gives 1,048,523,571: up to there the text is "999.9mb", and one byte more makes it
        // "1.0gb".
        const std::int64_t step = (std::int64_t{19999} << (shift - 1)) / 10;
        for (std::int64_t d = -3; d <= 3; ++d) sizes.push_back(step + d);
    }
    // A fixed start value makes these pseudo-random sizes the same in every run.
    std::uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 2000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // The shift by 1 to 40 bits clears the sign bit, so no size is negative, and spreads the
        // sizes over many magnitudes.
        sizes.push_back(static_cast<std::int64_t>(x >> (1 + i % 40)));
    }
    for (std::int64_t size : sizes) {
        // Sizes this small are written as plain digits, which the reference does not produce.
        if (size <= 999999) continue;
        const std::string text = FormattedSize(size, true);
        EXPECT_EQ(text, reference(size)) << size;
        // The same as the size in units written as a real number.
        EXPECT_EQ(text, SizeText(size, true)) << size;
        EXPECT_LE(text.size(), 7u) << size;
        // Without megabyte sizes, seven digits still fit and stay digits, so only larger sizes are
        // compared with the reference.
        if (size > 9999999) {
            EXPECT_EQ(FormattedSize(size, false), reference(size)) << size;
        }
    }
    EXPECT_EQ(FormattedSize(-5, true), "-5");
    // The longest text, with 20 characters, so SIZE_TEXT_MAX may not be less. This value also has
    // no positive counterpart in 64 bits, so a formatter cannot simply negate it.
    EXPECT_EQ(FormattedSize(INT64_MIN, false), "-9223372036854775808");
    EXPECT_EQ(FormattedSize(9999999, false), "9999999");
}

TEST(EntryFormat, InPlaceFormsMatchTheTexts) {
    // One buffer serves all the calls and is never cleared, so only the returned or fixed length
    // separates a text from the remains of the previous one.
    char out[SIZE_TEXT_MAX];
    EXPECT_EQ(std::string(out, FormatSize(out, 1234, true)), "1234");
    EXPECT_EQ(std::string(out, FormatAttributes(out, 0x27, "_")), "ARHS");
    EXPECT_EQ(FormatAttributes(out, 0x27, ""), 0u);
    // 2107 is the last year a packed date can hold, 1980 plus the 127 of its seven bits.
    FormatDate(out, Packed(2107, 12, 31, 23, 59));
    EXPECT_EQ(std::string(out, DATE_TEXT_SIZE), "12-31-07");
    FormatTime(out, Packed(2107, 12, 31, 23, 59));
    EXPECT_EQ(std::string(out, TIME_TEXT_SIZE), "23:59");
}

// The hashed table answers as the settings block's own lookup, for tables
// with empty texts, repeated texts, colour 0 and bytes from 0x80 up.
TEST(EntryFormat, ExtensionColorTableAnswersAsTheSettingsBlock) {
    // The list is also what the blocks are filled from, so "EXE" standing in it twice makes that
    // text more frequent. The last entries bring in bytes from 0x80 up and a blank inside the
    // text.
    const std::string_view texts[] = {"EXE", "COM", "",    "TXT",          "A",  "AB", "\x80\xFF",
                                      "EXE", "C",   "ZIP", "\xFF\xFF\xFF", "X Y"};
    unsigned seed = 5;
    // A linear congruential generator with a fixed seed, so a failing round can be repeated. The
    // upper half is returned because the low bits of such a generator repeat after short periods.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int round = 0; round < 50; ++round) {
        // Round 0 takes the shipped settings as they are; the later ones start from an empty block
        // and fill every entry.
        SettingsBlock block = round == 0 ? ShippedSettings() : SettingsBlock{};
        block[defaultColor] = static_cast<std::uint8_t>(next());
        if (round > 0) {
            for (std::size_t i = 0; i < EXTENSION_COUNT; ++i) {
                // There are more entries than different texts, so each filled block has repeats,
                // and both lookups must settle on the same one of them.
                block.SetExtensionText(i, texts[next() % std::size(texts)]);
                // About one entry in four gets colour 0, to test that value on first and on
                // repeated entries alike.
                block.extensionColors[i] = next() % 4 == 0 ? 0 : static_cast<std::uint8_t>(next());
            }
            // A counted length beyond 3 reads as 3.
            block.extensions[4 * (next() % EXTENSION_COUNT)] = 9;
        }
        const ExtensionColorTable table(block);
        for (std::string_view extension : texts)
            EXPECT_EQ(table.Color(extension), block.ExtensionColor(extension)) << round;
        // Near misses of "EXE": its beginnings, a longer text and another case. A lookup that
        // compared only part of the text or ignored case would answer differently from the block.
        for (std::string_view extension : {"BAT", "E", "EX", "EXEC", "exe"})
            EXPECT_EQ(table.Color(extension), block.ExtensionColor(extension)) << round;
    }
}
