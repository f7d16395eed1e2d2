/*
 * Makes each move by turning the entry into a zero-based index in the wanted order, stepping it by
 * one, wrapping it and turning it back.
 */
#include "setup/extension_moves.h"

namespace luma::setup {

namespace {
int Wrap(int index) {
    // The count is added first because -1 % 30 is -1 in C++.
    return (index + ENTRY_COUNT) % ENTRY_COUNT;
}

// Column order: index 3*k + r for the entry in row r, column k.
int ColumnIndex(int entry) {
    const int i = entry - 1;
    return (i % ENTRIES_PER_ROW) * ENTRY_ROWS + i / ENTRIES_PER_ROW;
}
int FromColumnIndex(int index) {
    return (index % ENTRY_ROWS) * ENTRIES_PER_ROW + index / ENTRY_ROWS + 1;
}
} // namespace

int EntryLeft(int entry) {
    return Wrap(entry - 2) + 1;
}
int EntryRight(int entry) {
    return Wrap(entry) + 1;
}
int EntryUp(int entry) {
    return FromColumnIndex(Wrap(ColumnIndex(entry) - 1));
}
int EntryDown(int entry) {
    return FromColumnIndex(Wrap(ColumnIndex(entry) + 1));
}

std::optional<int> EntryAt(int x, int y) {
    if (x < 1 || x > ENTRY_LINE_WIDTH || y < 1 || y > ENTRY_ROWS) return std::nullopt;
    // In row 1, x = 7 gives 13 / 7 = 1 and x = 8 gives 14 / 7 = 2.
    return ((y - 1) * ENTRY_LINE_WIDTH + x + 6) / ENTRY_SLOT_WIDTH;
}

} // namespace luma::setup
