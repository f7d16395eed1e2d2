// Terminal input bytes as DOS keys: an ordinary key is one code, an extended
// key is 0 followed by its scan code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace luma::console {

inline constexpr int KEY_ESCAPE = 27;
// No key: in a script, where the window changes its size (see
// Keyboard::TakeScriptedResize).
inline constexpr int KEY_RESIZED = -2;
inline constexpr int KEY_ENTER = 13;
inline constexpr int KEY_EXTENDED = 0;
inline constexpr int SCAN_UP = 0x48;
inline constexpr int SCAN_DOWN = 0x50;
inline constexpr int SCAN_LEFT = 0x4B;
inline constexpr int SCAN_RIGHT = 0x4D;
inline constexpr int SCAN_HOME = 0x47;
inline constexpr int SCAN_END = 0x4F;
inline constexpr int SCAN_PAGE_UP = 0x49;
inline constexpr int SCAN_PAGE_DOWN = 0x51;
inline constexpr int SCAN_INSERT = 0x52;
inline constexpr int SCAN_DELETE = 0x53;
inline constexpr int SCAN_F1 = 0x3B; // F1-F10 are 0x3B-0x44
inline constexpr int SCAN_F11 = 0x85;
inline constexpr int SCAN_F12 = 0x86;
// An escape sequence this table does not know: still one key, extended.
inline constexpr int SCAN_UNKNOWN = 0x00;

struct DecodedInput {
    enum class Kind {
        none,         // no bytes
        incomplete,   // a sequence has begun; more bytes may complete it
        key,          // one key: code, and scan when code is KEY_EXTENDED
        cursorReport, // a cursor position report: row and column (1-based)
    };
    Kind kind = Kind::none;
    std::size_t consumed = 0;
    int code = 0;
    int scan = 0;
    int row = 0;
    int column = 0;
};

// Decodes the first key of `bytes`. With `final` set no more bytes are on
// their way (the wait for them ran out), so an unfinished sequence is
// settled: an Escape alone is the Escape key, any other fragment one key.
// Cursor reports are recognised only while one is expected, as some keys
// (Shift-F3) send the same shape.
DecodedInput DecodeKey(std::span<const std::uint8_t> bytes, bool final, bool reportExpected);

} // namespace luma::console
