/*
 * Builds the colour sequence of all 256 attribute values at compile time, so that AppendSgr in the
 * header merely copies a table entry. The two string functions wrap the header's buffer writers.
 */
#include "console/sgr.h"

namespace luma::console {

namespace {

// Foreground 14 on background 1 without blink gives ESC[0;93;44m. Blink adds two bytes, for a
// longest text of 12.
constexpr SgrText BuildSgr(Attribute a) {
    SgrText text{};
    std::size_t n = 0;
    auto put = [&](char c) { text.bytes[n++] = c; };
    put('\x1b');
    put('[');
    put('0');
    put(';');
    if (Blinks(a)) {
        put('5');
        put(';');
    }
    const int fg = Foreground(a);
    put(fg < 8 ? '3' : '9');
    put(static_cast<char>('0' + AnsiColor(fg & 7)));
    put(';');
    put('4');
    put(static_cast<char>('0' + AnsiColor(Background(a))));
    put('m');
    text.length = static_cast<std::uint8_t>(n);
    return text;
}

constexpr std::array<SgrText, 256> BuildSgrTexts() {
    std::array<SgrText, 256> texts{};
    // An eight-bit counter would never reach 256.
    for (int a = 0; a < 256; ++a)
        texts[static_cast<std::size_t>(a)] = BuildSgr(static_cast<Attribute>(a));
    return texts;
}

} // namespace

constexpr std::array<SgrText, 256> SGR_TEXTS = BuildSgrTexts();

std::string SgrFor(Attribute a) {
    char buffer[SGR_MAX];
    return std::string(buffer, AppendSgr(buffer, a));
}

std::string SgrChange(Attribute from, Attribute to) {
    char buffer[SGR_MAX];
    return std::string(buffer, AppendSgrChange(buffer, from, to));
}

} // namespace luma::console
