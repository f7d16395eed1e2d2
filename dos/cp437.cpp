#include "dos/cp437.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace luma::dos {

namespace {

// Unicode code points of bytes 0x80..0xFF; 0x00..0x7F are ASCII.
constexpr std::array<char32_t, 128> HIGH_HALF = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

using ReverseTable = std::array<std::pair<char32_t, unsigned char>, 128>;

const ReverseTable& Reverse() {
    static const ReverseTable table = [] {
        ReverseTable t{};
        for (std::size_t i = 0; i < HIGH_HALF.size(); ++i) {
            t[i] = {HIGH_HALF[i], static_cast<unsigned char>(0x80 + i)};
        }
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

// The code page 437 byte of a code point, or -1 when it has none.
int ToCp437(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    const ReverseTable& t = Reverse();
    auto it = std::lower_bound(t.begin(), t.end(), std::pair<char32_t, unsigned char>{cp, 0});
    return it != t.end() && it->first == cp ? it->second : -1;
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when the
// byte there does not start a valid sequence (overlong forms, surrogates and
// code points past U+10FFFF included).
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t length;
    char32_t min;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

constexpr unsigned char UpperOf(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
    switch (c) {
    case 0x81: return 0x9A; // u diaeresis
    case 0x82: return 0x90; // e acute
    case 0x84: return 0x8E; // a diaeresis
    case 0x86: return 0x8F; // a ring
    case 0x87: return 0x80; // c cedilla
    case 0x91: return 0x92; // ae
    case 0x94: return 0x99; // o diaeresis
    case 0xA4: return 0xA5; // n tilde
    default: return c;
    }
}

constexpr std::array<unsigned char, 256> UPPER = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = UpperOf(static_cast<unsigned char>(c));
    return t;
}();

// Eight ASCII bytes upper-cased at once: a-z lose 0x20, the rest stay.
std::uint64_t UpperAscii(std::uint64_t word) {
    const std::uint64_t fromA = word + 0x1F1F1F1F1F1F1F1FULL; // bit 7 set from 'a' up
    const std::uint64_t pastZ = word + 0x0505050505050505ULL; // bit 7 set past 'z'
    const std::uint64_t lower = fromA & ~pastZ & 0x8080808080808080ULL;
    return word - (lower >> 2);
}

} // namespace

unsigned char Cp437Upper(unsigned char c) {
    return UPPER[c];
}

std::size_t Utf8ToCp437Upper(std::string_view utf8, InvalidBytes invalid, char* out,
                             bool& lossless) {
    const char* in = utf8.data();
    const std::size_t size = utf8.size();
    std::size_t i = 0;
    std::size_t k = 0;
    while (i < size) {
        // Eight ASCII bytes at a time.
        while (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, in + i, sizeof word);
            if ((word & 0x8080808080808080ULL) != 0) break;
            word = UpperAscii(word);
            std::memcpy(out + k, &word, sizeof word);
            i += 8;
            k += 8;
        }
        if (i >= size) break;
        // An ASCII tail of a longer name: its last eight bytes in one step
        // (those already written are written again the same).
        if (i == k && size >= 8 && size - i < 8) {
            std::uint64_t word;
            std::memcpy(&word, in + size - 8, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                word = UpperAscii(word);
                std::memcpy(out + size - 8, &word, sizeof word);
                k = size;
                break;
            }
        }
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (c < 0x80) {
            out[k++] = static_cast<char>(UPPER[c]);
            ++i;
            continue;
        }
        char32_t cp = 0;
        std::size_t length = DecodeUtf8(utf8, i, cp);
        int byte = -1;
        if (length == 0) {
            length = 1;
            if (invalid == InvalidBytes::Cp437) byte = c;
        } else {
            byte = ToCp437(cp);
        }
        if (byte < 0) {
            out[k++] = LOSSY_CHAR;
            lossless = false;
        } else {
            out[k++] = static_cast<char>(UPPER[static_cast<unsigned char>(byte)]);
        }
        i += length;
    }
    return k;
}

Cp437Text Utf8ToCp437Upper(std::string_view utf8, InvalidBytes invalid) {
    Cp437Text result;
    result.text.resize(utf8.size());
    result.text.resize(Utf8ToCp437Upper(utf8, invalid, result.text.data(), result.lossless));
    return result;
}

std::string Cp437ToUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char ch : cp437) {
        unsigned char c = static_cast<unsigned char>(ch);
        char32_t cp = c < 0x80 ? c : HIGH_HALF[c - 0x80];
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace luma::dos
