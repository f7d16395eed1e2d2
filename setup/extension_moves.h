// Moves of the extension editor's current entry over its three rows of ten,
// and the entry under the mouse. Entries are numbered 1..30.
#pragma once

#include <optional>

namespace luma::setup {

inline constexpr int ENTRY_COUNT = 30;
inline constexpr int ENTRIES_PER_ROW = 10;
inline constexpr int ENTRY_ROWS = 3;
inline constexpr int ENTRY_SLOT_WIDTH = 7;
inline constexpr int ENTRY_LINE_WIDTH = ENTRIES_PER_ROW * ENTRY_SLOT_WIDTH;

// Left and Right step through reading order, Up and Down through column
// order (three entries a column); all four wrap around.
int EntryLeft(int entry);
int EntryRight(int entry);
int EntryUp(int entry);
int EntryDown(int entry);

// The entry under the mouse at (x, y) relative to the editor window, or none
// outside the entry area (window columns 1..70, rows 1..3): the frame and
// everything beyond it leave the current entry alone.
std::optional<int> EntryAt(int x, int y);

} // namespace luma::setup
