// Keys as BIOS key codes: scan code in the high byte, character in the low.
#pragma once

#include <cstdint>

namespace luma::ui {

inline constexpr std::uint16_t KB_ESC = 0x011B;
inline constexpr std::uint16_t KB_ENTER = 0x1C0D;
inline constexpr std::uint16_t KB_TAB = 0x0F09;
inline constexpr std::uint16_t KB_SHIFT_TAB = 0x0F00;
inline constexpr std::uint16_t KB_BACKSPACE = 0x0E08;
inline constexpr std::uint16_t KB_SPACE = 0x3920;
inline constexpr std::uint16_t KB_UP = 0x4800;
inline constexpr std::uint16_t KB_DOWN = 0x5000;
inline constexpr std::uint16_t KB_LEFT = 0x4B00;
inline constexpr std::uint16_t KB_RIGHT = 0x4D00;
inline constexpr std::uint16_t KB_HOME = 0x4700;
inline constexpr std::uint16_t KB_END = 0x4F00;
inline constexpr std::uint16_t KB_PGUP = 0x4900;
inline constexpr std::uint16_t KB_PGDN = 0x5100;
inline constexpr std::uint16_t KB_INS = 0x5200;
inline constexpr std::uint16_t KB_DEL = 0x5300;
inline constexpr std::uint16_t KB_F1 = 0x3B00; // F1..F10 follow as 0x3C00..0x4400
inline constexpr std::uint16_t KB_CTRL_C = 0x2E03;
inline constexpr std::uint16_t KB_CTRL_S = 0x1F13;
inline constexpr std::uint16_t KB_CTRL_D = 0x2004;
inline constexpr std::uint16_t KB_CTRL_E = 0x1205;
inline constexpr std::uint16_t KB_CTRL_X = 0x2D18;

// The key code a PC keyboard gives for a character byte: the US layout's scan
// code for ASCII (Ctrl+letter for 1..26), scan code 0 for other bytes.
std::uint16_t KeyForChar(std::uint8_t ch);

// The key code a PC keyboard gives for `key` with Alt held: the scan code
// alone for characters (Alt+X is 0x2D00, Alt+1 0x7800), the Alt codes of the
// cursor, editing and function keys; 0 for a key that has none.
std::uint16_t AltKey(std::uint16_t key);

// The WordStar diamond: Ctrl+S, Ctrl+D, Ctrl+E and Ctrl+X become Left, Right,
// Up and Down; every other key comes back as it is.
std::uint16_t CtrlToArrow(std::uint16_t key);

inline std::uint8_t CharOf(std::uint16_t key) {
    return static_cast<std::uint8_t>(key & 0xFF);
}

} // namespace luma::ui
