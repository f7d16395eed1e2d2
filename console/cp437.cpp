/*
 * Builds the glyph table at compile time, so that turning a byte into UTF-8 is one lookup.
 */
#include "console/cp437.h"

#include <array>

#include "common/utf8.h"

namespace luma::console {
namespace {

constexpr Utf8Glyph Encode(char32_t cp) {
    Utf8Glyph g{{0, 0, 0}, 0};
    // EncodeUtf8 wants room for four bytes though a glyph holds three; a four-byte form would
    // index past g.bytes and stop the build.
    char bytes[4] = {};
    g.length = static_cast<std::uint8_t>(EncodeUtf8(cp, bytes));
    for (std::uint8_t i = 0; i < g.length; ++i) g.bytes[i] = bytes[i];
    return g;
}

constexpr std::array<Utf8Glyph, 256> BuildTable() {
    std::array<Utf8Glyph, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(b)] =
            Encode(Cp437GlyphCodePoint(static_cast<std::uint8_t>(b)));
    return table;
}

} // namespace

constexpr std::array<Utf8Glyph, 256> CP437_GLYPHS = BuildTable();

std::string Cp437ToUtf8(std::string_view cp437) {
    std::string out;
    // Two bytes per glyph is an estimate; three-byte glyphs can still make the string grow.
    out.reserve(cp437.size() * 2);
    for (char c : cp437) out.append(Cp437Glyph(static_cast<std::uint8_t>(c)).View());
    return out;
}

} // namespace luma::console
