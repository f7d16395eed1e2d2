/*
 * Checks the arithmetic of the extension grid without a screen: 30 entries, numbered from 1, in
 * three rows of ten. Fixed steps pin down how moves wrap at the edges. A loop over the entries
 * shows that opposite moves cancel out, and a table of cells ties mouse positions to entries.
 */
#include "setup/extension_moves.h"

#include <gtest/gtest.h>

using namespace luma::setup;

// Down from the last row goes to the top of the next column, as from 21 to 2, and Up reverses
// that.
TEST(ExtensionMoves, Table) {
    struct Case {
        GridMove move;
        const char* name;
        int from, to;
    } cases[] = {
        {GridMove::left, "Left", 1, 30},    {GridMove::left, "Left", 11, 10},
        {GridMove::left, "Left", 5, 4},     {GridMove::right, "Right", 30, 1},
        {GridMove::right, "Right", 10, 11}, {GridMove::up, "Up", 1, 30},
        {GridMove::up, "Up", 2, 21},        {GridMove::up, "Up", 10, 29},
        {GridMove::up, "Up", 11, 1},        {GridMove::up, "Up", 25, 15},
        {GridMove::down, "Down", 20, 30},   {GridMove::down, "Down", 21, 2},
        {GridMove::down, "Down", 29, 10},   {GridMove::down, "Down", 30, 1},
        {GridMove::down, "Down", 1, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntryMoved(c.from, c.move), c.to) << c.name << " on " << c.from;
}

TEST(ExtensionMoves, StayInRangeAndInvert) {
    for (int e = 1; e <= ENTRY_COUNT; ++e) {
        for (GridMove move : {GridMove::left, GridMove::right, GridMove::up, GridMove::down}) {
            const int to = EntryMoved(e, move);
            EXPECT_GE(to, 1);
            EXPECT_LE(to, ENTRY_COUNT);
        }
        // One order is enough: on a finite range, a move that can be undone from every entry is
        // one-to-one, so the other order holds too.
        EXPECT_EQ(EntryMoved(EntryMoved(e, GridMove::left), GridMove::right), e);
        EXPECT_EQ(EntryMoved(EntryMoved(e, GridMove::up), GridMove::down), e);
    }
}

// Column 0 is outside the grid, then each entry takes seven cells: x 36 in row 2 gives (36 - 1) /
// 7 = 5, the sixth slot, hence 10 + 6 = 16.
TEST(ExtensionMoves, EntryUnderTheMouse) {
    struct Case {
        int x, y;
        std::optional<int> entry;
    } cases[] = {
        {1, 1, 1},
        {7, 1, 1},
        {8, 1, 2},
        {70, 1, 10},
        {36, 2, 16},
        {42, 2, 16},
        {43, 2, 17},
        {70, 3, 30},
        {1, 3, 21},
        {0, 1, std::nullopt},
        {71, 2, std::nullopt},
        {10, 0, std::nullopt},
        {10, 4, std::nullopt},
        {-3, 2, std::nullopt},
        {20, 9, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(EntryAt(c.x, c.y), c.entry) << c.x << "," << c.y;
}
