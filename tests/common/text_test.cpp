/*
 * Checks the steps that take text from bytes to characters to screen cells: UTF-8 decoding and
 * encoding, code page 437 in both directions, its upper-casing, and the width of a character in
 * cells. The conversions are mostly tested against their own inverse, with fixed byte strings
 * beside them. Tables of cases cover the edges where a decoder or a width rule tends to go wrong.
 */
#include <gtest/gtest.h>
#include <string>

#include "common/cp437.h"
#include "common/utf8.h"

namespace luma {
namespace {

// Passes the exact size along, so input that stops in the middle of a character is seen as such.
Utf8Decoded Decode(std::string_view bytes) {
    return DecodeUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

TEST(DecodeUtf8, TellsValidInvalidAndIncompleteApart) {
    // For invalid input the length tells how many bytes to skip. C0 can start nothing, so it
    // counts alone; E0 80 80 has the right shape and is rejected as a whole; E2 94 x stops before
    // the x, which can then be decoded by itself.
    struct Case {
        std::string_view bytes;
        Utf8Status status;
        int length;
        char32_t codePoint;
    } cases[] = {
        {"A", Utf8Status::valid, 1, U'A'},
        {"\xC3\xA9x", Utf8Status::valid, 2, U'\u00E9'},
        {"\xE2\x94\x80", Utf8Status::valid, 3, U'\u2500'},
        {"\xF0\x9F\x98\x80", Utf8Status::valid, 4, U'\U0001F600'},
        {"\xC0\x80", Utf8Status::invalid, 1, 0},         // overlong lead
        {"\xE0\x80\x80", Utf8Status::invalid, 3, 0},     // overlong
        {"\xED\xA0\x80", Utf8Status::invalid, 3, 0},     // surrogate
        {"\xF4\x90\x80\x80", Utf8Status::invalid, 4, 0}, // past U+10FFFF
        {"\xF5\x80\x80\x80", Utf8Status::invalid, 1, 0},
        {"\x80", Utf8Status::invalid, 1, 0},
        {"\xE2\x94x", Utf8Status::invalid, 2, 0}, // broken after two bytes
        {"\xE2\x94", Utf8Status::incomplete, 2, 0},
        {"\xF0", Utf8Status::incomplete, 1, 0},
    };
    for (const Case& c : cases) {
        const Utf8Decoded d = Decode(c.bytes);
        EXPECT_EQ(d.status, c.status) << c.bytes;
        EXPECT_EQ(d.length, c.length) << c.bytes;
        EXPECT_EQ(d.codePoint, c.codePoint) << c.bytes;
    }
}

TEST(EncodeUtf8, IsTheDecoderBackwards) {
    // One character for each encoded length from one to four bytes, and then the highest code
    // point there is.
    for (char32_t cp : {U'A', U'\u00E9', U'\u2500', U'\U0001F600', U'\U0010FFFF'}) {
        std::string text;
        AppendUtf8(text, cp);
        const Utf8Decoded d = Decode(text);
        EXPECT_EQ(d.status, Utf8Status::valid);
        EXPECT_EQ(d.length, text.size());
        EXPECT_EQ(d.codePoint, cp);
    }
}

TEST(Cp437, EveryByteRoundTripsThroughItsCharacterAndItsGlyph) {
    // The counter is an int because a byte would wrap to 0 and never reach 256.
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(Cp437FromCodePoint(Cp437CodePoint(byte)), byte) << b;
        // Byte 0 is displayed as a blank, and a blank glyph maps back to 0x20.
        if (b != 0) {
            EXPECT_EQ(Cp437FromGlyph(Cp437GlyphCodePoint(byte)), byte) << b;
        }
    }
    EXPECT_EQ(Cp437FromGlyph(U' '), 0x20);
    EXPECT_EQ(Cp437FromGlyph(U'\n'), std::nullopt); // a control is no glyph
    EXPECT_EQ(Cp437FromCodePoint(U'\u4E2D'), std::nullopt);
    // The literal is split before the a, which would otherwise be read as another hex digit of
    // \xE1.
    EXPECT_EQ(Cp437ToUtf8("\x90\xC4\xE1"
                          "a"),
              "\xC3\x89\xE2\x94\x80\xC3\x9F"
              "a");
}

TEST(Cp437Upper, MapsOnlyLettersThatHaveACapital) {
    EXPECT_EQ(Cp437Upper('a'), 'A');
    EXPECT_EQ(Cp437Upper('Z'), 'Z');
    EXPECT_EQ(Cp437Upper(0x82), 0x90);
    EXPECT_EQ(Cp437Upper(0x87), 0x80);
    EXPECT_EQ(Cp437Upper(0x91), 0x92);
    EXPECT_EQ(Cp437Upper(0x85), 0x85); // a grave has no capital in 437
    EXPECT_EQ(Cp437Upper('~'), '~');
}

// An initial jamo takes two cells and a medial none, so a syllable built from parts is as wide as
// the ready-made U+AC00.
TEST(CellWidth, WideNarrowAndZeroWidthCharacters) {
    struct Case {
        char32_t cp;
        int width;
    } cases[] = {
        {U'A', 1},          {U'\u00E9', 1},
        {U'\u2500', 1}, // box drawing
        {U'\u0301', 0},     {U'\u200D', 0},
        {U'\uFE0F', 0}, // combining acute, joiner, selector
        {U'\u1160', 0},     {U'\U000E0041', 0},
        {U'\u1100', 2}, // jamo medial, tag, jamo initial
        {U'\u65E5', 2},     {U'\u3042', 2},
        {U'\uAC00', 2}, // kanji, hiragana, hangul
        {U'\uFF21', 2},     {U'\uFF61', 1},
        {U'\U0001F600', 2}, // fullwidth A, halfwidth stop, emoji
        {U'\U00020000', 2}, {U'\u2026', 1},
        {U'\u303F', 1}, // CJK ext. B, ellipsis, half space
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellWidth(c.cp), c.width) << std::hex << static_cast<unsigned>(c.cp);
}

} // namespace
} // namespace luma
