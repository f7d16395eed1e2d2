// Text cells and colour attributes of the 80-column text screen.
#pragma once

#include <cstdint>

namespace luma::console {

// One byte of the text screen: bits 0-3 foreground, bits 4-6 background,
// bit 7 blink.
using Attribute = std::uint8_t;

inline constexpr Attribute START_ATTRIBUTE = 0x07;
inline constexpr int SCREEN_COLUMNS = 80;

constexpr int Foreground(Attribute a) {
    return a & 0x0F;
}
constexpr int Background(Attribute a) {
    return (a >> 4) & 0x07;
}
constexpr bool Blinks(Attribute a) {
    return (a & 0x80) != 0;
}

// The most cells a row of the screen model keeps: a screen wider than that
// shows the first MAX_ROW_CELLS columns of a full-width line.
inline constexpr int MAX_ROW_CELLS = 512;

// unicodeHigh of the second cell of a wide character (one that takes two
// columns); the character itself stands in the cell before.
inline constexpr std::uint16_t RIGHT_HALF = 0xFFFF;

// A screen cell: as screen memory holds it, the character byte (code page
// 437), then its attribute. A character that code page 437 lacks (a host
// name's) has its low eight bits in ch and the rest, plus one, in
// unicodeHigh; 0 there means ch is a code page 437 byte.
struct Cell {
    std::uint8_t ch = ' ';
    Attribute attr = START_ATTRIBUTE;
    std::uint16_t unicodeHigh = 0;
    bool operator==(const Cell&) const = default;

    bool IsCp437() const { return unicodeHigh == 0; }
    bool IsRightHalf() const { return unicodeHigh == RIGHT_HALF; }
    // The Unicode character of a cell that is neither code page 437 nor a
    // right half.
    char32_t CodePoint() const { return char32_t{unicodeHigh - 1u} << 8 | ch; }
    static Cell Unicode(char32_t cp, Attribute a) {
        return {static_cast<std::uint8_t>(cp & 0xFF), a, static_cast<std::uint16_t>((cp >> 8) + 1)};
    }
};
static_assert(sizeof(Cell) == 4);

} // namespace luma::console
