// Host names and user text in UTF-8 as upper-case code page 437 DOS names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace luma::dos {

// Stands for every character that code page 437 cannot hold.
inline constexpr char LOSSY_CHAR = '_';

// What to make of bytes that are not valid UTF-8.
enum class InvalidBytes {
    lossy, // host names: each such byte is lossy
    cp437, // user text: such bytes are taken as code page 437 already
};

struct Cp437Text {
    std::string text;     // code page 437 bytes, upper case where 437 has the capital
    bool lossless = true; // false when a character became LOSSY_CHAR
};

Cp437Text Utf8ToCp437Upper(std::string_view utf8, InvalidBytes invalid);

// What the conversion into a buffer wrote.
struct Cp437Written {
    std::size_t size = 0; // bytes written
    bool lossless = true; // false when a character became LOSSY_CHAR
};

// The same conversion into out, which must have room for utf8.size() bytes
// (no character becomes more than one byte). ASCII runs take a fast path,
// so a directory of names costs a few instructions a byte.
Cp437Written Utf8ToCp437Upper(std::string_view utf8, InvalidBytes invalid, char* out);

} // namespace luma::dos
