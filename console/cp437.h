// Code page 437: the glyph of every byte, in UTF-8, and the way back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace luma::console {

// The UTF-8 bytes of one glyph (1 to 3 bytes).
struct Utf8Glyph {
    char bytes[3];
    std::uint8_t length;
    std::string_view View() const { return {bytes, length}; }
};
static_assert(sizeof(Utf8Glyph) == 4);

// The glyph that byte b shows on a PC text screen. Byte 0 shows as a blank;
// 0x01-0x1F and 0x7F are the pictures (smileys, arrows, ...), never controls.
extern const std::array<Utf8Glyph, 256> CP437_GLYPHS;
inline const Utf8Glyph& Cp437Glyph(std::uint8_t b) { return CP437_GLYPHS[b]; }

// The code page 437 byte whose glyph is the Unicode code point cp, if any
// (0x20-0x7E map to themselves).
std::optional<std::uint8_t> Cp437FromCodePoint(char32_t cp);

// A whole code page 437 text as UTF-8 glyphs.
std::string Cp437ToUtf8(std::string_view cp437);

// The bytes that act as controls when the lister writes them to the screen:
// carriage return, line feed, bell and backspace.
constexpr bool IsScreenControl(std::uint8_t b) {
    return b == 0x0D || b == 0x0A || b == 0x07 || b == 0x08;
}

} // namespace luma::console
