// Code page 437 on the screen: the glyph of every byte, in UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/cp437.h"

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
inline const Utf8Glyph& Cp437Glyph(std::uint8_t b) {
    return CP437_GLYPHS[b];
}

// A whole code page 437 text as UTF-8 glyphs.
std::string Cp437ToUtf8(std::string_view cp437);

// The bytes that act as controls when the lister writes them to the screen:
// carriage return, line feed, bell and backspace.
constexpr bool IsScreenControl(std::uint8_t b) {
    constexpr unsigned CONTROLS = (1u << 0x0D) | (1u << 0x0A) | (1u << 0x07) | (1u << 0x08);
    return b < 32 && ((CONTROLS >> b) & 1u) != 0;
}

// True when every one of the n bytes is printable ASCII (0x20-0x7E): each
// is then its own one-byte glyph and none is a control. Eight (or four)
// bytes are looked at in one step; the last step overlaps the one before.
inline bool AllPlainAscii(const std::uint8_t* text, std::size_t n) {
    // A byte below 0x20 borrows, one at 0x7F carries, one from 0x80 has its
    // high bit: any of them sets a high bit (the first such byte always
    // shows, whatever the bytes after it do).
    auto special = [](auto x, auto ones) {
        return ((x - 0x20 * ones) | x | (x + ones)) & (0x80 * ones);
    };
    if (n >= 8) {
        constexpr std::uint64_t ONES = 0x0101010101010101;
        std::uint64_t word;
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            std::memcpy(&word, text + i, 8);
            if (special(word, ONES) != 0) return false;
        }
        std::memcpy(&word, text + n - 8, 8);
        return special(word, ONES) == 0;
    }
    if (n >= 4) {
        constexpr std::uint32_t ONES = 0x01010101;
        std::uint32_t first;
        std::uint32_t last;
        std::memcpy(&first, text, 4);
        std::memcpy(&last, text + n - 4, 4);
        return (special(first, ONES) | special(last, ONES)) == 0;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<std::uint8_t>(text[i] - 0x20) >= 0x5F) return false;
    return true;
}

} // namespace luma::console
