// A plain UTF-8 reader for the fuzz programs' own checks, kept apart from the
// decoders under test so that a fault in them cannot hide itself.
#pragma once

#include <cstddef>
#include <string_view>

namespace luma::fuzz {

// The code point at text[at] and its length; length 0 when the bytes there
// are not one well-formed sequence (overlong forms and surrogates included).
struct CodePoint {
    char32_t value = 0;
    std::size_t length = 0;
};

inline CodePoint ReadCodePoint(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    if ((lead & 0xE0) == 0xC0) length = 2;
    if ((lead & 0xF0) == 0xE0) length = 3;
    if ((lead & 0xF8) == 0xF0) length = 4;
    if (length == 0 || at + length > text.size()) return {};
    char32_t value = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return {};
        value = value << 6 | (byte(k) & 0x3F);
    }
    constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < SMALLEST[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    return {value, length};
}

} // namespace luma::fuzz
