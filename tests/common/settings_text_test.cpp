// The settings block as name=value text: every byte shown, every line put back.
#include "common/settings_block.h"
#include "common/settings_text.h"

#include <cctype>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace luma;
using enum luma::DefaultsByte;

namespace {

// Splits at newlines and drops them. A newline at the very end adds no extra empty entry, so the
// number of entries equals the number of settings printed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every field away from its shipped value, within what the editors allow,
// with texts that need escapes.
SettingsBlock EveryFieldChanged() {
    SettingsBlock block = ShippedSettings();
    // The list is reused in turn, so extension 11 gets "A*" again. "=", ":" and "A:B" hold the
    // format's own separators: the round trip only works if the name ends at the first '=' and the
    // colour is split off without mistaking a ':' inside the text for the separator.
    const char* texts[] = {"A*", "\\", " X", "\xFA", "", "Q?]", "[", "=", ":", "A:B"};
    for (std::size_t i = 0; i < EXTENSION_COUNT; ++i) {
        block.SetExtensionText(i, texts[i % std::size(texts)]);
        block.extensionColors[i] = static_cast<std::uint8_t>(0x80 + i);
    }
    // The value falls by one from byte to byte, so two colours swapped on the way out or back
    // would show up as a difference. The range takes in the four spare colours.
    for (std::size_t b = ByteOf(defaultColor); b < ByteOf(spareColors) + 4; ++b)
        block.defaults[b] = static_cast<std::uint8_t>(0xF0 - b);
    // Flips each flag between 0 and 1, the two values that have the words off and on. The range
    // ends just before listOrder and so relies on the reserved flags lying between the named flags
    // and the choices.
    for (std::size_t b = ByteOf(reviewMode); b < ByteOf(listOrder); ++b)
        block.defaults[b] = block.defaults[b] == 0 ? 1 : 0;
    // Choices have to stay within their own limits, or the editor rules would refuse the line:
    // listOrder goes up to 1, defaultSort up to 4, reviewTimeout up to 3.
    block[listOrder] = 1;
    block[defaultSort] = 4;
    block[defaultColumns] = 3;
    block[reviewTimeout] = 2;
    for (std::size_t k = 0; k < 6; ++k)
        block.defaults[ByteOf(spareBytes) + k] = static_cast<std::uint8_t>(0xC0 + k);
    // The filler is two bytes, a length and then the character. Only the character changes here;
    // the shipped length stays, so the filler becomes a single space, which has to be escaped.
    block.defaults[ByteOf(attributeFiller) + 1] = ' ';
    return block;
}

// Applies the lines one after another under the default rules. The block is taken by value, so the
// caller's base stays as it was and can be used again. EXPECT rather than ASSERT is used because
// the function returns a value, and it also lets every refused line be reported, not just the
// first.
SettingsBlock PutBack(const std::string& text, SettingsBlock onto) {
    for (const std::string& line : Lines(text)) {
        const SettingResult result = ApplySetting(onto, line);
        EXPECT_TRUE(result.applied) << line << ": " << result.reason;
    }
    return onto;
}

} // namespace

TEST(SettingsText, ShippedBlockLines) {
    // The order of the lines is part of what is checked, since the expected lines are looked up by
    // index. Each group starts where the previous ones end: 30 extensions put defaultColor at 30,
    // 15 colours put spareColors.1 at 45, and 4 spare colours put reviewMode at 49. The count is
    // asserted first so that the indexing below stays in range.
    const std::vector<std::string> lines = Lines(SettingsText(ShippedSettings()));
    // 30 extensions, 15 colours, 4 spare colours, 10 flags, 6 reserved flags,
    // 4 choices, 6 spare bytes, the filler.
    ASSERT_EQ(lines.size(), 76u);
    const std::vector<std::pair<std::size_t, std::string>> expected = {
        {0, "extension.1=EXE:0x0A"}, {9, "extension.10=ZIP:0x30"}, {10, "extension.11=:0x00"},
        {30, "defaultColor=0x07"},   {43, "statusHighColor=0x3E"}, {45, "spareColors.1=0x01"},
        {49, "reviewMode=on"},       {51, "clearScreen=off"},      {59, "reservedFlags.1=off"},
        {65, "listOrder=0"},         {68, "reviewTimeout=0"},      {74, "spareBytes.6=0x01"},
        {75, "attributeFiller=_"},
    };
    for (const auto& [index, line] : expected) EXPECT_EQ(lines[index], line) << index;
}

TEST(SettingsText, EscapesMakeOneShellWordEach) {
    const std::string text = SettingsText(EveryFieldChanged());
    // None of these characters may appear raw, as an unquoted shell would split the line at a
    // blank or treat the others as a file pattern.
    for (const std::string& line : Lines(text)) {
        EXPECT_EQ(line.find_first_of(" *?[]\t"), std::string::npos) << line;
    }
    const std::vector<std::string> lines = Lines(text);
    EXPECT_EQ(lines[0], "extension.1=A\\x2A:0x80");
    // The backslash starts an escape, so a text of one backslash is printed as two. The C++
    // literal doubles each of them again.
    EXPECT_EQ(lines[1], "extension.2=\\\\:0x81");
    EXPECT_EQ(lines[2], "extension.3=\\x20X:0x82");
    EXPECT_EQ(lines[3], "extension.4=\\xFA:0x83");
    EXPECT_EQ(lines.back(), "attributeFiller=\\x20");
}

// Both blocks are put onto the shipped one. For the changed block, a line that was left out or
// ignored would leave the shipped byte in place and break the comparison.
TEST(SettingsText, RoundTripIsByteForByte) {
    for (const SettingsBlock& block : {ShippedSettings(), EveryFieldChanged()}) {
        const SettingsBlock back = PutBack(SettingsText(block), ShippedSettings());
        EXPECT_EQ(back.Bytes(), block.Bytes());
    }
}

TEST(SettingsText, EmptyFillerAndSpellings) {
    SettingsBlock block = ShippedSettings();
    ASSERT_TRUE(ApplySetting(block, "attributeFiller=").applied);
    // Indexing by attributeFiller gives the first of its bytes, the length, so 0 means no filler
    // character.
    EXPECT_EQ(block[attributeFiller], 0);
    // The newlines on both sides make this match the whole line; without the last one, a filler
    // with a character would match too.
    EXPECT_NE(SettingsText(block).find("\nattributeFiller=\n"), std::string::npos);
    ASSERT_TRUE(ApplySetting(block, "defaultColor=30").applied); // decimal
    EXPECT_EQ(block[defaultColor], 30);
    // The prefix and the hex digits are accepted in either case. Without a prefix the digits are
    // decimal, so 30 above is 0x1E and not 0x30.
    ASSERT_TRUE(ApplySetting(block, "defaultColor=0XfF").applied);
    EXPECT_EQ(block[defaultColor], 0xFF);
    // Upper-cased as the editor stores it; 0x82 is e acute, 0x90 its capital.
    ASSERT_TRUE(ApplySetting(block, "extension.30=mp\\x82:0x0E").applied);
    EXPECT_EQ(block.ExtensionText(29), "MP\x90");
    EXPECT_EQ(block.extensionColors[29], 0x0E);
}

// One assignment that must be turned down, with the complete message expected for it. The message
// is compared exactly, so a change of wording has to be made here too.
struct Refusal {
    const char* assignment;
    const char* reason;
};
// Test names carry the parameter: printed from its contents, so they are the
// same in every build.
void PrintTo(const Refusal& r, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(r.assignment));
}

class SettingRefusal : public ::testing::TestWithParam<Refusal> {};

// The byte comparison guards against half-applied lines: in extension.1=TXT:0x1FF the text is fine
// and only the colour is bad, yet the text must not be stored.
TEST_P(SettingRefusal, LeavesTheBlockAndSaysWhy) {
    SettingsBlock block = ShippedSettings();
    const SettingResult result = ApplySetting(block, GetParam().assignment);
    EXPECT_FALSE(result.applied);
    EXPECT_EQ(result.reason, GetParam().reason);
    EXPECT_EQ(block.Bytes(), ShippedSettings().Bytes());
}

// The cases go from the name to the value. Numbered names start at 1, stop at the group's size and
// have one spelling, so spareColors.0, spareColors.5 and reservedFlags.01 are unknown. A value
// must be used up to its last character, which is why '7 ' fails. Flags take words, not digits,
// under these rules.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingRefusal,
    ::testing::Values(
        Refusal{"defaultColor", "'defaultColor' is not name=value"},
        Refusal{"colour=0x07", "colour: unknown setting"},
        Refusal{"DefaultColor=0x07", "DefaultColor: unknown setting"},
        Refusal{"defaultColor=0x100", "defaultColor: '0x100' is not a byte (0x00 to 0xFF)"},
        Refusal{"defaultColor=", "defaultColor: '' is not a byte (0x00 to 0xFF)"},
        Refusal{"defaultColor=-1", "defaultColor: '-1' is not a byte (0x00 to 0xFF)"},
        Refusal{"defaultColor=0x", "defaultColor: '0x' is not a byte (0x00 to 0xFF)"},
        Refusal{"defaultColor=7 ", "defaultColor: '7 ' is not a byte (0x00 to 0xFF)"},
        Refusal{"reviewMode=yes", "reviewMode: 'yes' is not on or off"},
        Refusal{"reviewMode=0", "reviewMode: '0' is not on or off"},
        Refusal{"defaultSort=5", "defaultSort: '5' is not a choice from 0 to 4"},
        Refusal{"listOrder=2", "listOrder: '2' is not a choice from 0 to 1"},
        Refusal{"reviewTimeout=4", "reviewTimeout: '4' is not a choice from 0 to 3"},
        Refusal{"spareColors.5=0x01", "spareColors.5: unknown setting"},
        Refusal{"spareColors.0=0x01", "spareColors.0: unknown setting"},
        Refusal{"spareColors=0x01", "spareColors: unknown setting"},
        Refusal{"reservedFlags.01=on", "reservedFlags.01: unknown setting"},
        Refusal{"extension.31=TXT:0x0E", "extension.31: unknown setting"},
        Refusal{"extension.1=TEXT:0x0E",
                "extension.1: 'TEXT:0x0E' is not an extension of at most 3 characters and a "
                "colour"},
        Refusal{"extension.1=TXT", "extension.1: 'TXT' is not TEXT:COLOUR"},
        Refusal{"extension.1=TXT:0x1FF",
                "extension.1: 'TXT:0x1FF' is not an extension and a colour (0x00 to 0xFF)"},
        Refusal{"extension.1=\\q:0x0E",
                "extension.1: '\\q:0x0E' is not an extension of at most 3 characters and a "
                "colour"},
        Refusal{"attributeFiller=ab", "attributeFiller: 'ab' is not empty or one character"},
        // What came from the command line is shown on one line, without
        // control bytes that the terminal would act on.
        Refusal{"foo\nbar=1", "foo\\x0Abar: unknown setting"},
        Refusal{"defaultColor=\x1b[31m", "defaultColor: '\\x1B[31m' is not a byte (0x00 to 0xFF)"},
        Refusal{"no\rassignment", "'no\\x0Dassignment' is not name=value"},
        Refusal{"attributeFiller=\\x2", "attributeFiller: '\\x2' is not empty or one character"}),
    [](const ::testing::TestParamInfo<Refusal>& refusal) {
        // GoogleTest accepts only letters, digits and underscores in these names, and no
        // duplicates. Other characters become '_', and the index keeps apart assignments that
        // would then look alike: defaultColor=-1 turns into defaultColor__1_5. The cast is needed
        // because isalnum is undefined for negative char values.
        std::string name;
        for (const char c : std::string(refusal.param.assignment))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name + "_" + std::to_string(refusal.index);
    });

TEST(SettingRules, AnyByteTakesWhatTheEditorsCannotMake) {
    // One flag and two choices, each a valid byte but outside what its field offers. Both rule
    // sets start from a fresh shipped block, so neither result depends on the other.
    for (const char* assignment : {"showHidden=0x7F", "defaultSort=9", "reviewTimeout=200"}) {
        SettingsBlock editor = ShippedSettings();
        EXPECT_FALSE(ApplySetting(editor, assignment, SettingRules::editor).applied) << assignment;
        SettingsBlock any = ShippedSettings();
        EXPECT_TRUE(ApplySetting(any, assignment, SettingRules::anyByte).applied) << assignment;
    }
    SettingsBlock any = ShippedSettings();
    ASSERT_TRUE(ApplySetting(any, "showHidden=0x7F", SettingRules::anyByte).applied);
    ASSERT_TRUE(ApplySetting(any, "extension.1=exe:0x00", SettingRules::anyByte).applied);
    EXPECT_EQ(any[showHidden], 0x7F);
    EXPECT_EQ(any.ExtensionText(0), "exe"); // kept as given
    // Shown as the byte it is: "off" would read back as 1.
    EXPECT_NE(SettingsText(any).find("\nshowHidden=bytes:7F\n"), std::string::npos);
}

namespace {

// Every field at a value the editors never store: choices beyond their
// buttons, flag bytes other than 0 and 1, lower-case and over-long texts,
// bytes behind a length, a filler of length 0xFF, spare bytes.
SettingsBlock EveryFieldOdd() {
    SettingsBlock block;
    // Steps of 7 wrap around at 256, and the cast keeps the low byte: index 37 gives 255 - 259 =
    // -4, stored as 0xFC. Most entries thus get lengths and characters no editor would produce.
    for (std::size_t i = 0; i < EXTENSIONS_SIZE; ++i)
        block.extensions[i] = static_cast<std::uint8_t>(0xFF - 7 * i);
    // Each row is one stored entry: the length byte, then three character bytes. They overwrite
    // the first five entries of the pattern above with known cases.
    const std::uint8_t entries[][4] = {
        {3, 'c', 'a', 'b'}, {1, 'C', 'X', 'E'}, {0xFF, 'A', 'B', 'C'}, {0, 0, 0, 1}, {4, 1, 2, 3}};
    for (std::size_t i = 0; i < std::size(entries); ++i)
        std::copy(std::begin(entries[i]), std::end(entries[i]), &block.extensions[4 * i]);
    for (std::size_t i = 0; i < EXTENSION_COLORS_SIZE; ++i)
        block.extensionColors[i] = static_cast<std::uint8_t>(3 * i);
    // Must run before the single assignments below, which replace some of these bytes. The pattern
    // can be checked by hand: byte 39 gets 0x80 + 195 = 323, which wraps to 0x43, the value
    // expected for spareBytes.1 further down.
    for (std::size_t b = 0; b < DEFAULTS_SIZE; ++b)
        block.defaults[b] = static_cast<std::uint8_t>(0x80 + 5 * b);
    block[reviewMode] = 5;
    block[showHidden] = 0xFF;
    block[listOrder] = 2;
    block[defaultSort] = 7;
    block[attributeFiller] = 0xFF;
    block.defaults[ByteOf(attributeFiller) + 1] = 'x';
    return block;
}

// Comparing the name together with its '=' keeps extension.1 from matching extension.11. An
// unknown name gives an empty string, which fails against any expected line.
std::string LineOf(const std::string& text, const std::string& name) {
    for (const std::string& line : Lines(text))
        if (line.substr(0, name.size() + 1) == name + "=") return line;
    return {};
}

} // namespace

// What --show prints, --set takes back (with the editor's rules, as --set
// and the settings files apply it), byte for byte, onto any block.
TEST(SettingsText, OddBlocksRoundTripByteForByte) {
    SettingsBlock emptied = ShippedSettings();
    ASSERT_TRUE(ApplySetting(emptied, "attributeFiller=").applied);
    SettingsBlock otherCharacter = emptied;
    // The length stays 0 while a '.' stands behind it. The text has to carry that byte too,
    // although the length says it is unused.
    otherCharacter.defaults[ByteOf(attributeFiller) + 1] = '.';
    SettingsBlock inverted = EveryFieldOdd();
    // Inverting gives a second set of odd values and turns some into ordinary ones: showHidden
    // goes from 0xFF to 0, while the filler gets length 0 with 0x87 behind it.
    for (std::uint8_t& b : inverted.defaults) b = static_cast<std::uint8_t>(~b);
    for (std::uint8_t& b : inverted.extensions) b = static_cast<std::uint8_t>(~b);
    for (const SettingsBlock& block :
         {EveryFieldOdd(), inverted, SettingsBlock{}, emptied, otherCharacter}) {
        // Using several bases shows that a line sets all the bytes of its field. If a short text
        // left the old characters behind it, the result would differ when put onto the odd block.
        for (const SettingsBlock& onto : {ShippedSettings(), EveryFieldOdd(), SettingsBlock{}}) {
            const SettingsBlock back = PutBack(SettingsText(block), onto);
            EXPECT_EQ(back.Bytes(), block.Bytes()) << SettingsText(block);
        }
    }
}

TEST(SettingsText, ValuesWithoutWordsAreShownAsTheirBytes) {
    const std::string text = SettingsText(EveryFieldOdd());
    // After bytes: come the stored bytes as two hex digits each. An extension shows its four
    // bytes, length first, and then its colour as usual; the filler shows two. A spare byte has a
    // plain number for any value, so it does not need this form.
    const std::pair<const char*, const char*> expected[] = {
        {"extension.1", "extension.1=bytes:03636162:0x00"}, // lower case
        {"extension.2", "extension.2=bytes:01435845:0x03"}, // bytes behind the text
        {"extension.3", "extension.3=bytes:FF414243:0x06"}, // length 0xFF
        {"extension.4", "extension.4=bytes:00000001:0x09"},
        {"extension.5", "extension.5=bytes:04010203:0x0C"},
        {"reviewMode", "reviewMode=bytes:05"},
        {"showHidden", "showHidden=bytes:FF"},
        {"listOrder", "listOrder=bytes:02"},
        {"defaultSort", "defaultSort=bytes:07"},
        {"attributeFiller", "attributeFiller=bytes:FF78"},
        {"spareBytes.1", "spareBytes.1=0x43"},
    };
    for (const auto& [name, line] : expected) EXPECT_EQ(LineOf(text, name), line);
    // Ordinary values keep their words.
    SettingsBlock block = ShippedSettings();
    block.SetExtensionText(0, "C"); // over EXE: nothing left behind it
    const std::string shipped = SettingsText(block);
    EXPECT_EQ(LineOf(shipped, "extension.1"), "extension.1=C:0x0A");
    EXPECT_EQ(LineOf(shipped, "extension.11"), "extension.11=:0x00");
    ASSERT_TRUE(ApplySetting(block, "attributeFiller=").applied);
    EXPECT_EQ(LineOf(SettingsText(block), "attributeFiller"), "attributeFiller=");
}

TEST(SettingsText, BytesFormIsCheckedForItsLength) {
    // The digits must come to exactly two per stored byte: one byte for a flag or choice, two for
    // the filler, four for an extension. The +7 case has the right number of characters but is not
    // two hex digits, which a number parser that takes signs could miss.
    for (const char* assignment : {"defaultSort=bytes:7", "defaultSort=bytes:0707",
                                   "reviewMode=bytes:", "reviewMode=bytes:GG",
                                   "attributeFiller=bytes:5F", "extension.1=bytes:034142:0x0A",
                                   "extension.1=bytes:0341424344:0x0A", "defaultSort=bytes:+7"}) {
        SettingsBlock block = ShippedSettings();
        EXPECT_FALSE(ApplySetting(block, assignment).applied) << assignment;
        EXPECT_EQ(block, ShippedSettings()) << assignment;
    }
    SettingsBlock block = ShippedSettings();
    // The bytes go in as given, even under the editor rules: the length 2 makes the text "ab" in
    // lower case, and the 'c' behind it is kept.
    ASSERT_TRUE(ApplySetting(block, "extension.2=bytes:02616263:0x0B").applied);
    EXPECT_EQ(block.ExtensionText(1), "ab");
    EXPECT_EQ(block.extensions[4 + 3], 'c');
    EXPECT_EQ(block.extensionColors[1], 0x0B);
}
