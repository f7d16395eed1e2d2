// UTF-8, the encoding of host names, arguments and terminal text: the one
// decoder and encoder of both programs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace luma {

enum class Utf8Status {
    valid,      // `length` bytes make `codePoint`
    invalid,    // the first `length` bytes (at least one) are no character
    incomplete, // a valid beginning, cut short by the end of the bytes
};

struct Utf8Decoded {
    Utf8Status status = Utf8Status::invalid;
    std::uint8_t length = 1;
    char32_t codePoint = 0;
};

// The character at the start of bytes[0, size), size > 0, decoded strictly:
// overlong forms, surrogates and code points past U+10FFFF are invalid.
Utf8Decoded DecodeUtf8(const unsigned char* bytes, std::size_t size);

// Writes the UTF-8 form of cp (at most U+10FFFF) to out, which has room for
// 4 bytes; returns its length.
constexpr std::size_t EncodeUtf8(char32_t cp, char* out) {
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

// The columns a terminal gives character cp: 2 for the wide and fullwidth
// characters of East Asian scripts and for emoji, 0 for combining marks,
// joiners and other characters that take no column of their own, else 1.
// Pure data, the same whatever the locale says.
int CellWidth(char32_t cp);

inline void AppendUtf8(std::string& out, char32_t cp) {
    char bytes[4];
    out.append(bytes, EncodeUtf8(cp, bytes));
}

} // namespace luma
