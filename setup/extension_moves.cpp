/*
 * Finds the entry under a mouse position by arithmetic alone.
 */
#include "setup/extension_moves.h"

namespace luma::setup {

std::optional<int> EntryAt(int x, int y) {
    if (x < 1 || x > ENTRY_LINE_WIDTH || y < 1 || y > ENTRY_ROWS) return std::nullopt;
    // On row 1, x 7 gives 13 / 7 = 1 and x 8 gives 14 / 7 = 2.
    return ((y - 1) * ENTRY_LINE_WIDTH + x + 6) / ENTRY_SLOT_WIDTH;
}

} // namespace luma::setup
