// Layout of the extension editor's list: row r (0..2) shows entries
// 10r+1..10r+10 in slots of seven cells, "[ EXT ]", each in its own colour.
#pragma once

#include <cstdint>

#include "common/settings_block.h"
#include "setup/attr_line.h"

namespace luma::setup {

// The colour an entry without one of its own is shown in.
inline constexpr std::uint8_t NO_COLOR_ATTR = 0x70;

AttrLine ExtensionRow(const SettingsBlock& block, int row, int currentEntry);

} // namespace luma::setup
