#include "ui/keys.h"

#include <array>

namespace luma::ui {

namespace {

// US-layout scan codes of the printable ASCII characters 0x20..0x7E.
constexpr std::array<std::uint8_t, 95> PRINTABLE_SCAN = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, // space ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35, // ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, // 0 .. 7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, // 8 9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, // @ A .. G
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, // H .. O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, // P .. W
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C, // X Y Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, // ` a .. g
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, // h .. o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, // p .. w
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,       // x y z { | } ~
};

} // namespace

std::uint16_t KeyForChar(std::uint8_t ch) {
    switch (ch) {
    case 0x08: return KB_BACKSPACE;
    case 0x09: return KB_TAB;
    case 0x0A: return 0x1C0A; // Ctrl+Enter
    case 0x0D: return KB_ENTER;
    case 0x1B: return KB_ESC;
    default: break;
    }
    if (ch >= 1 && ch <= 26) {
        // Ctrl+letter: the letter's scan code with the control character.
        std::uint8_t scan = PRINTABLE_SCAN[static_cast<std::size_t>('a' + ch - 1 - 0x20)];
        return static_cast<std::uint16_t>(scan << 8 | ch);
    }
    if (ch >= 0x20 && ch <= 0x7E)
        return static_cast<std::uint16_t>(PRINTABLE_SCAN[ch - 0x20u] << 8 | ch);
    return ch;
}

std::uint16_t AltKey(std::uint16_t key) {
    const std::uint8_t ch = CharOf(key);
    const std::uint8_t scan = static_cast<std::uint8_t>(key >> 8);
    // The top row's digits, minus and equals have Alt codes of their own.
    if (ch >= '1' && ch <= '9') return static_cast<std::uint16_t>((0x78 + ch - '1') << 8);
    switch (ch) {
    case '0': return 0x8100;
    case '-': return 0x8200;
    case '=': return 0x8300;
    case 0x09: return 0xA500; // Tab
    default: break;
    }
    if (ch != 0) return scan != 0 ? static_cast<std::uint16_t>(scan << 8) : 0;
    switch (key) {
    case KB_UP: return 0x9800;
    case KB_DOWN: return 0xA000;
    case KB_LEFT: return 0x9B00;
    case KB_RIGHT: return 0x9D00;
    case KB_HOME: return 0x9700;
    case KB_END: return 0x9F00;
    case KB_PGUP: return 0x9900;
    case KB_PGDN: return 0xA100;
    case KB_INS: return 0xA200;
    case KB_DEL: return 0xA300;
    default: break;
    }
    // F1..F10 give Alt+F1..Alt+F10 (0x6800..0x7100).
    if (scan >= 0x3B && scan <= 0x44) return static_cast<std::uint16_t>((scan - 0x3B + 0x68) << 8);
    return 0;
}

std::uint16_t CtrlToArrow(std::uint16_t key) {
    switch (CharOf(key)) {
    case 0x13: return KB_LEFT;  // Ctrl+S
    case 0x04: return KB_RIGHT; // Ctrl+D
    case 0x05: return KB_UP;    // Ctrl+E
    case 0x18: return KB_DOWN;  // Ctrl+X
    default: return key;
    }
}

} // namespace luma::ui
