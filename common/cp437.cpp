/*
 * Converts between code page 437 bytes and Unicode characters, and turns code page letters into
 * capitals. The header's tables lead from byte to character; the reverse table and the capitals
 * table are built at compile time, so nothing has to be set up before the first call. Two reverse
 * lookups share the sorted table and differ below 0x80: one passes control codes through as they
 * are, the other looks for the byte that is shown as the given glyph.
 */
#include "common/cp437.h"

#include <algorithm>
#include <utility>

#include "common/utf8.h"

namespace luma {
namespace {

using ReverseTable = std::array<std::pair<char32_t, std::uint8_t>, 128>;

// The high half sorted by character, for a binary search.
constexpr ReverseTable REVERSE_HIGH_HALF = [] {
    ReverseTable table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = {CP437_HIGH_HALF[i], static_cast<std::uint8_t>(0x80 + i)};
    // Pairs compare by character first, which is the order the lower_bound in Cp437FromCodePoint
    // relies on.
    std::sort(table.begin(), table.end());
    return table;
}();

constexpr std::uint8_t UpperOf(std::uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 'a' + 'A');
    switch (c) {
    case 0x81: return 0x9A; // u diaeresis
    case 0x82: return 0x90; // e acute
    case 0x84: return 0x8E; // a diaeresis
    case 0x86: return 0x8F; // a ring
    case 0x87: return 0x80; // c cedilla
    case 0x91: return 0x92; // ae
    case 0x94: return 0x99; // o diaeresis
    case 0xA4: return 0xA5; // n tilde
    // Letters without a capital in the code page, such as e grave (0x8A), keep their byte.
    default: return c;
    }
}

} // namespace

constexpr std::array<std::uint8_t, 256> CP437_UPPER = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = UpperOf(static_cast<std::uint8_t>(c));
    return table;
}();

std::optional<std::uint8_t> Cp437FromCodePoint(char32_t cp) {
    if (cp < 0x80) return static_cast<std::uint8_t>(cp);
    // The probe's byte 0 is below every stored byte (0x80 and up), so the search lands on the
    // entry for `cp` itself if there is one.
    const auto it = std::lower_bound(REVERSE_HIGH_HALF.begin(), REVERSE_HIGH_HALF.end(),
                                     std::pair<char32_t, std::uint8_t>{cp, 0});
    if (it == REVERSE_HIGH_HALF.end() || it->first != cp) return std::nullopt;
    return it->second;
}

std::optional<std::uint8_t> Cp437FromGlyph(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return static_cast<std::uint8_t>(cp);
    if (cp == CP437_DELETE_GLYPH) return 0x7F;
    // Byte 0 shows as a blank too, but a blank is always 0x20.
    for (std::uint8_t b = 1; b < 0x20; ++b)
        if (CP437_LOW_GLYPHS[b] == cp) return b;
    if (cp < 0x80) return std::nullopt; // a control character
    return Cp437FromCodePoint(cp);
}

std::string Cp437UpperText(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(Cp437Upper(static_cast<std::uint8_t>(c)));
    return upper;
}

std::string Cp437ToUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char c : cp437) AppendUtf8(out, Cp437CodePoint(static_cast<std::uint8_t>(c)));
    return out;
}

} // namespace luma
