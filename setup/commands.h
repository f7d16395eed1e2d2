// The setup program's own commands and help contexts.
#pragma once

#include <cstdint>

namespace luma::setup {

enum Command : std::uint16_t {
    CM_SAVE_SETTINGS = 100,
    CM_EXTENSIONS = 103,
    CM_DEFAULT_COLORS = 104,
    CM_DEFAULT_OPTIONS = 105,
    CM_CLOSE_EXTENSIONS = 110,
    CM_CLOSE_OPTIONS = 111,
    CM_CLOSE_PREVIEW = 112,
    CM_CLOSE_DEFAULT_COLORS = 113,
    CM_FIRST_SLOT = 130, // slot n is command 129 + n
    CM_RESERVED_SLOT = 144,
    CM_NEXT_CONTROL = 150,
    CM_PREVIOUS_CONTROL = 151,
};

inline constexpr int SlotOfCommand(int command) {
    return command - 129;
}
inline constexpr std::uint16_t CommandOfSlot(int slot) {
    return static_cast<std::uint16_t>(129 + slot);
}

enum HelpContext : std::uint16_t {
    HC_MENU = 0,
    HC_FILE_NAME = 50,
    HC_EXTENSIONS = 100,
    HC_PICKER = 200, // the colour grid picker and the extension entry dialog
    HC_OPTIONS = 300,
    HC_PREVIEW = 400,
    HC_DEFAULT_COLORS = 500,
};

} // namespace luma::setup
