// The sample listing of the default colours editor: eight lines of 70 cells,
// each part in the current byte of its colour slot, the gaps in attribute 1.
#pragma once

#include <cstdint>

#include "common/settings_block.h"
#include "setup/attr_line.h"

namespace luma::setup {

inline constexpr int PREVIEW_LINES = 8;
inline constexpr int PREVIEW_WIDTH = 70;
inline constexpr std::uint8_t PREVIEW_GAP_ATTR = 0x01;

// Line k, 1..8, drawn in the colour slots of `block`.
AttrLine PreviewLine(int k, const SettingsBlock& block);

} // namespace luma::setup
