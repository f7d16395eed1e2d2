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

// A screen cell as screen memory holds it: the character byte (code page
// 437), then its attribute.
struct Cell {
    std::uint8_t ch = ' ';
    Attribute attr = START_ATTRIBUTE;
    bool operator==(const Cell&) const = default;
};
static_assert(sizeof(Cell) == 2);

} // namespace luma::console
