/*
 * Checks how terminal input bytes become DOS-style keys, where an extended key is 0 followed by a
 * scan code. Most cases decode a whole byte string key by key, each step starting where the last
 * one stopped consuming. The remaining tests call the decoder once, to see that it waits on
 * unfinished input and takes a cursor report as such only when one is expected.
 */
#include "console/key_decoder.h"

#include "hex_bytes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace luma::console {
namespace {

// The span points into the string and does not copy it. A temporary string made from a literal
// lasts until the end of the full expression, long enough for the decoder call it is passed to.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Every key of a byte stream as DOS delivers it.
std::vector<int> DecodeAll(const std::string& input) {
    std::vector<int> keys;
    std::size_t at = 0;
    while (at < input.size()) {
        std::string rest = input.substr(at);
        // The first flag says that no more input will come, so an ESC at the end is a key and not
        // the start of a sequence.
        DecodedInput in = DecodeKey(Bytes(rest), true, false);
        // A result that consumed nothing would keep this loop on the same offset for good.
        if (in.kind != DecodedInput::Kind::key || in.consumed == 0) {
            ADD_FAILURE() << "no key at " << at;
            break;
        }
        keys.push_back(in.code);
        if (in.code == KEY_EXTENDED) keys.push_back(in.scan);
        at += in.consumed;
    }
    return keys;
}

struct KeyCase {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
};
// Test names carry the parameter: printed from its contents, so they are the
// same in every build.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name << ": " << testing::HexBytes(c.bytes) << " gives "
         << ::testing::PrintToString(c.keys);
}

class KeyDecoderTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoderTest, Decodes) {
    EXPECT_EQ(DecodeAll(GetParam().bytes), GetParam().keys);
}

// Sequences with no key of their own give 0, 0 and are consumed whole, so their digits and letters
// are not taken for typing. A broken one stops before the bad byte: ESC [ 1 gives 0, 0 and the
// 0x01 after it is decoded as a key itself.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDecoderTest,
    ::testing::Values(KeyCase{"EscapeAlone", "\x1b", {27}}, KeyCase{"UpCsi", "\x1b[A", {0, 0x48}},
                      KeyCase{"DownCsi", "\x1b[B", {0, 0x50}},
                      KeyCase{"UpSs3", "\x1bOA", {0, 0x48}},
                      KeyCase{"DownSs3", "\x1bOB", {0, 0x50}}, KeyCase{"Letter", "h", {'h'}},
                      KeyCase{"Enter", "\r", {13}}, KeyCase{"Backspace", "\x7f", {8}},
                      KeyCase{"CtrlLetter", "\x01", {1}}, KeyCase{"Left", "\x1b[D", {0, 0x4B}},
                      KeyCase{"PageUp", "\x1b[5~", {0, 0x49}},
                      KeyCase{"Delete", "\x1b[3~", {0, 0x53}},
                      KeyCase{"F1Ss3", "\x1bOP", {0, 0x3B}}, KeyCase{"F5", "\x1b[15~", {0, 0x3F}},
                      KeyCase{"F10", "\x1b[21~", {0, 0x44}},
                      KeyCase{"ModifiedUpIsAnotherKey", "\x1b[1;5A", {0, 0x00}},
                      KeyCase{"UnknownSequenceIsOneKey", "\x1b[200~", {0, 0x00}},
                      KeyCase{"MouseReportIsOneKey", "\x1b[<0;10;5M", {0, 0x00}},
                      KeyCase{"AltKeyIsOneKey", "\x1bx", {0, 0x00}},
                      KeyCase{"EscapeThenUp", "\x1b\x1b[A", {27, 0, 0x48}},
                      KeyCase{"Utf8LetterIsOneKey", "\xc3\xa9", {0x82}},          // é
                      KeyCase{"Utf8WithoutCp437IsOneKey", "\xe4\xb8\xad", {'?'}}, // 中
                      KeyCase{"SeveralKeys", "a\x1b[Bz\x1bOA", {'a', 0, 0x50, 'z', 0, 0x48}},
                      KeyCase{"BrokenCsiEndsAtTheBadByte", "\x1b[1\x01", {0, 0x00, 1}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(KeyDecoder, WaitsForTheRestOfASequence) {
    // Each of these could still grow into a longer sequence. Nothing is consumed, so the caller
    // can keep the bytes and try again with more.
    for (const char* partial : {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;", "\x1bO", "\xc3"}) {
        DecodedInput in = DecodeKey(Bytes(partial), false, false);
        EXPECT_EQ(in.kind, DecodedInput::Kind::incomplete) << partial;
        EXPECT_EQ(in.consumed, 0u);
    }
    EXPECT_EQ(DecodeKey({}, false, false).kind, DecodedInput::Kind::none);
}

TEST(KeyDecoder, CursorReportOnlyWhenExpected) {
    std::string report = "\x1b[12;1R";
    DecodedInput in = DecodeKey(Bytes(report), false, true);
    EXPECT_EQ(in.kind, DecodedInput::Kind::cursorReport);
    // The report names the row first, so 12;1 is row 12, column 1.
    EXPECT_EQ(in.row, 12);
    EXPECT_EQ(in.column, 1);
    EXPECT_EQ(in.consumed, report.size());
    // Not asked for: the same bytes are a key (Shift-F3 looks like this).
    in = DecodeKey(Bytes(report), false, false);
    EXPECT_EQ(in.kind, DecodedInput::Kind::key);
    EXPECT_EQ(in.consumed, report.size());
}

} // namespace
} // namespace luma::console
