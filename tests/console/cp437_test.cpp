/*
 * Checks how code page 437 bytes appear on a UTF-8 terminal: single glyphs against known
 * characters, then the whole byte range for properties that must hold throughout, such as leading
 * back to the same byte. The later tests cover the two classifications of bytes, as screen
 * controls and as plain ASCII. The plain ASCII check is run over many lengths and positions,
 * because it reads several bytes at a time and could miss one at a word's edge or in the tail.
 */
#include "console/cp437.h"

#include "common/utf8.h"

#include "hex_bytes.h"

#include <gtest/gtest.h>
#include <vector>

namespace luma::console {
namespace {

struct GlyphCase {
    std::uint8_t byte;
    const char* utf8;
};
// Test names carry the parameter: printed from its contents, so they are the
// same in every build.
void PrintTo(const GlyphCase& c, std::ostream* out) {
    *out << "byte " << static_cast<int>(c.byte) << " shows " << testing::HexBytes(c.utf8);
}

class Cp437GlyphTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Cp437GlyphTest, ShowsTheGlyph) {
    EXPECT_EQ(Cp437Glyph(GetParam().byte).View(), GetParam().utf8);
}

// Bytes below 0x20 are listed with the symbols they show, not the controls they could be: 0x1B is
// a left arrow. The names use the decimal value, so 0x1B becomes Byte27, which keeps them unique
// and alphanumeric as the test framework requires.
INSTANTIATE_TEST_SUITE_P(
    SpotChecks, Cp437GlyphTest,
    ::testing::Values(GlyphCase{0x00, " "}, GlyphCase{0x01, "\u263A"}, GlyphCase{0x07, "\u2022"},
                      GlyphCase{0x0A, "\u25D9"}, GlyphCase{0x0D, "\u266A"},
                      GlyphCase{0x18, "\u2191"}, GlyphCase{0x19, "\u2193"},
                      GlyphCase{0x1B, "\u2190"}, GlyphCase{0x20, " "}, GlyphCase{0x41, "A"},
                      GlyphCase{0x7E, "~"}, GlyphCase{0x7F, "\u2302"}, GlyphCase{0x80, "\u00C7"},
                      GlyphCase{0x90, "\u00C9"}, GlyphCase{0x9E, "\u20A7"},
                      GlyphCase{0xB3, "\u2502"}, GlyphCase{0xC1, "\u2534"},
                      GlyphCase{0xC2, "\u252C"}, GlyphCase{0xC4, "\u2500"},
                      GlyphCase{0xDB, "\u2588"}, GlyphCase{0xE1, "\u00DF"},
                      GlyphCase{0xFE, "\u25A0"}, GlyphCase{0xFF, "\u00A0"}),
    [](const auto& param) { return "Byte" + std::to_string(param.param.byte); });

TEST(Cp437, NoByteReachesTheTerminalAsAControl) {
    for (int b = 0; b < 256; ++b) {
        std::string_view g = Cp437Glyph(static_cast<std::uint8_t>(b)).View();
        ASSERT_FALSE(g.empty());
        // A one-byte glyph is sent as it stands, so it must be printable ASCII; 0x7F is excluded
        // because it is a control too.
        if (g.size() == 1) {
            EXPECT_GE(static_cast<unsigned char>(g[0]), 0x20) << "byte " << b;
            EXPECT_LT(static_cast<unsigned char>(g[0]), 0x7F) << "byte " << b;
        }
    }
}

TEST(Cp437, EveryGlyphLeadsBackToItsByte) {
    // Starts at 1 because byte 0 shares the blank with 0x20 and would come back as that.
    for (int b = 1; b < 256; ++b) {
        std::string_view g = Cp437Glyph(static_cast<std::uint8_t>(b)).View();
        const Utf8Decoded d =
            DecodeUtf8(reinterpret_cast<const unsigned char*>(g.data()), g.size());
        // Asserted first, as the code point means nothing unless the decoding succeeded, and the
        // length shows that the glyph is one character with nothing behind it.
        ASSERT_EQ(d.status, Utf8Status::valid) << "byte " << b;
        ASSERT_EQ(d.length, g.size()) << "byte " << b;
        const char32_t cp = d.codePoint;
        EXPECT_EQ(Cp437FromGlyph(cp), std::optional<std::uint8_t>(b)) << "byte " << b;
    }
    EXPECT_EQ(Cp437FromGlyph(U'\u4E2D'), std::nullopt);
}

TEST(Cp437, WholeTexts) {
    EXPECT_EQ(Cp437ToUtf8("\xC4\xC2\xC4 A\x82"), "\u2500\u252C\u2500 A\u00E9");
}

TEST(Cp437, ScreenControls) {
    for (int b = 0; b < 256; ++b) {
        bool control = b == 0x0D || b == 0x0A || b == 0x07 || b == 0x08;
        EXPECT_EQ(IsScreenControl(static_cast<std::uint8_t>(b)), control) << b;
    }
}

} // namespace
} // namespace luma::console

namespace luma::console {
namespace {

// Every length up to 20 with one byte of each kind at every position: the
// word-wise check agrees with a plain byte test.
TEST(Cp437, AllPlainAsciiFindsAnyOtherByteAnywhere) {
    // 0x1F and 0x7F lie just outside the plain range on either side; the values from 0x80 up have
    // the high bit set.
    const std::uint8_t others[] = {0x00, 0x07, 0x0A, 0x1F, 0x7F, 0x80, 0xB3, 0xFF};
    for (std::size_t n = 0; n <= 20; ++n) {
        std::vector<std::uint8_t> text(n, 'A');
        // Steps of 7 modulo 95 vary the text but keep it within 0x20 to 0x7E, so the changed byte
        // is the sole cause of a false result.
        for (std::size_t i = 0; i < n; ++i)
            text[i] = static_cast<std::uint8_t>(0x20 + (i * 7) % 95);
        EXPECT_TRUE(AllPlainAscii(text.data(), n)) << n;
        for (std::size_t at = 0; at < n; ++at) {
            for (std::uint8_t other : others) {
                std::vector<std::uint8_t> changed = text;
                changed[at] = other;
                EXPECT_FALSE(AllPlainAscii(changed.data(), n))
                    << n << " " << at << " " << int(other);
                // The bytes around the first odd one do not hide it.
                if (at + 1 < n) {
                    changed[at + 1] = 0xFF;
                    EXPECT_FALSE(AllPlainAscii(changed.data(), n)) << n << " " << at;
                }
            }
        }
    }
    // The lowest and highest plain bytes side by side must still pass, at each length from the
    // empty text to all nine bytes.
    const std::uint8_t edges[] = {0x20, 0x7E, 0x20, 0x7E, 0x20, 0x7E, 0x20, 0x7E, 0x20};
    for (std::size_t n = 0; n <= sizeof edges; ++n) EXPECT_TRUE(AllPlainAscii(edges, n)) << n;
}

} // namespace
} // namespace luma::console
