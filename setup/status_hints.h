// The status line's hint sets, one for each range of help contexts.
#pragma once

#include <vector>

#include "ui/status_line.h"

namespace luma::setup {

// "~", the four arrows (left, right, up, down), "~ = Move".
inline constexpr char MOVE_HINT[] = "~\x1B\x1A\x18\x19~ = Move";

std::vector<ui::StatusDef> SetupStatusDefs();

} // namespace luma::setup
