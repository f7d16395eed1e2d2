// Colour attributes as ANSI select-graphic-rendition sequences.
#pragma once

#include <array>
#include <cstring>
#include <string>

#include "console/cell.h"

namespace luma::console {

// The ANSI colour number (0-7: black, red, green, yellow, blue, magenta,
// cyan, white) of a CGA colour 0-7 (black, blue, green, cyan, red, magenta,
// brown, light grey): the blue and red bits trade places.
constexpr int AnsiColor(int cga) {
    return ((cga & 1) << 2) | (cga & 2) | ((cga & 4) >> 2);
}

// The longest sequence AppendSgr writes.
inline constexpr std::size_t SGR_MAX = 16;

// The sequence of one attribute, ready to be copied whole.
struct SgrText {
    char bytes[SGR_MAX - 1];
    std::uint8_t length;
};
static_assert(sizeof(SgrText) == SGR_MAX);

// The sequences of all 256 attributes (built at compile time).
extern const std::array<SgrText, 256> SGR_TEXTS;

// Writes the sequence that sets exactly attribute a (it starts from the
// terminal's reset, so blink and intensity never linger): foreground 0-7 as
// 30-37, 8-15 as the bright 90-97, background as 40-47, bit 7 as blink (5).
// Returns the number of bytes written to out, which must have room for
// SGR_MAX bytes.
inline std::size_t AppendSgr(char* out, Attribute a) {
    const SgrText& text = SGR_TEXTS[a];
    std::memcpy(out, text.bytes, sizeof text.bytes);
    return text.length;
}
std::string SgrFor(Attribute a);

// Writes the sequence that takes a terminal known to be in attribute from to
// attribute to, naming only what differs (blink 5/25, foreground, background,
// in one sequence); nothing when they are the same. Returns the number of
// bytes written to out, which must have room for SGR_MAX bytes.
inline std::size_t AppendSgrChange(char* out, Attribute from, Attribute to) {
    if (from == to) return 0;
    std::size_t n = 0;
    out[n++] = '\x1b';
    out[n++] = '[';
    if (Blinks(from) != Blinks(to)) {
        if (!Blinks(to)) out[n++] = '2';
        out[n++] = '5';
        out[n++] = ';';
    }
    const int fg = Foreground(to);
    if (fg != Foreground(from)) {
        out[n++] = fg < 8 ? '3' : '9';
        out[n++] = static_cast<char>('0' + AnsiColor(fg & 7));
        out[n++] = ';';
    }
    if (Background(to) != Background(from)) {
        out[n++] = '4';
        out[n++] = static_cast<char>('0' + AnsiColor(Background(to)));
        out[n++] = ';';
    }
    out[n - 1] = 'm'; // in place of the last separator
    return n;
}
std::string SgrChange(Attribute from, Attribute to);

// Back to the terminal's own default colours.
inline constexpr char SGR_RESET[] = "\x1b[0m";

} // namespace luma::console
