// The setup program's own commands and help contexts: numbers beside the
// toolkit's (ui::CM_OK and the rest), named the same way.
#pragma once

#include <cstdint>

namespace luma::setup {

inline constexpr std::uint16_t CM_SAVE_SETTINGS = 100;
inline constexpr std::uint16_t CM_EXTENSIONS = 103;
inline constexpr std::uint16_t CM_DEFAULT_COLORS = 104;
inline constexpr std::uint16_t CM_DEFAULT_OPTIONS = 105;
inline constexpr std::uint16_t CM_CLOSE_EXTENSIONS = 110;
inline constexpr std::uint16_t CM_CLOSE_OPTIONS = 111;
inline constexpr std::uint16_t CM_CLOSE_PREVIEW = 112;
inline constexpr std::uint16_t CM_CLOSE_DEFAULT_COLORS = 113;
inline constexpr std::uint16_t CM_FIRST_SLOT = 130; // slot n is command 129 + n
inline constexpr std::uint16_t CM_RESERVED_SLOT = 144;
inline constexpr std::uint16_t CM_NEXT_CONTROL = 150;
inline constexpr std::uint16_t CM_PREVIOUS_CONTROL = 151;

inline constexpr int SlotOfCommand(int command) {
    return command - 129;
}
inline constexpr std::uint16_t CommandOfSlot(int slot) {
    return static_cast<std::uint16_t>(129 + slot);
}

inline constexpr std::uint16_t HC_MENU = 0;
inline constexpr std::uint16_t HC_QUESTION = 40; // a message box with Yes and No
inline constexpr std::uint16_t HC_FILE_NAME = 50;
inline constexpr std::uint16_t HC_EXTENSIONS = 100;
inline constexpr std::uint16_t HC_PICKER =
    200; // the colour grid picker and the extension entry dialog
inline constexpr std::uint16_t HC_OPTIONS = 300;
inline constexpr std::uint16_t HC_PREVIEW = 400;
inline constexpr std::uint16_t HC_DEFAULT_COLORS = 500;

} // namespace luma::setup
