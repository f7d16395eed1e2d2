// Moves of the extension editor's current entry over its three rows of ten,
// and the entry under the mouse. Entries are numbered 1..30.
#pragma once

#include <optional>

#include "setup/wrapping_grid.h"

namespace luma::setup {

inline constexpr int ENTRY_COUNT = 30;
inline constexpr int ENTRIES_PER_ROW = 10;
inline constexpr int ENTRY_ROWS = 3;
inline constexpr int ENTRY_SLOT_WIDTH = 7;
inline constexpr int ENTRY_LINE_WIDTH = ENTRIES_PER_ROW * ENTRY_SLOT_WIDTH;
inline constexpr WrappingGrid ENTRY_GRID{ENTRY_ROWS, ENTRIES_PER_ROW};
static_assert(ENTRY_GRID.Count() == ENTRY_COUNT);

// The entry a move over the three rows takes `entry` to.
constexpr int EntryMoved(int entry, GridMove move) {
    return ENTRY_GRID.Moved(entry - 1, move) + 1;
}

// The entry under the mouse at (x, y) relative to the editor window, or none
// outside the entry area (window columns 1..70, rows 1..3): the frame and
// everything beyond it leave the current entry alone.
std::optional<int> EntryAt(int x, int y);

} // namespace luma::setup
