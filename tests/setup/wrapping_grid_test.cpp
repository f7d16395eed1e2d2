// Arrow moves over a wrapping grid, and the keys that ask for them.
#include "setup/wrapping_grid.h"
#include "ui/keys.h"

#include <gtest/gtest.h>
#include <set>

using namespace luma::setup;
using namespace luma::ui;

// Checks grid moves as plain cell numbers: left and right walk the cells row by row, up and down
// walk them column by column, and both walks join their last cell to their first. Exact targets
// are pinned on one small grid, then general properties on several shapes, and last the mapping
// from key codes to moves.
TEST(WrappingGrid, MovesOnTwoRowsOfThree) {
    // 0 1 2
    // 3 4 5    column order: 0 3 1 4 2 5
    constexpr WrappingGrid grid{2, 3};
    // Down from 3, the foot of column 0, goes to 1, the head of column 1; up from 0 wraps to 5.
    struct Case {
        GridMove move;
        int from, to;
    } cases[] = {
        {GridMove::left, 0, 5},  {GridMove::left, 3, 2}, {GridMove::right, 2, 3},
        {GridMove::right, 5, 0}, {GridMove::up, 0, 5},   {GridMove::up, 1, 3},
        {GridMove::up, 4, 1},    {GridMove::down, 0, 3}, {GridMove::down, 3, 1},
        {GridMove::down, 5, 0},  {GridMove::down, 2, 5}, {GridMove::right, 1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.Moved(c.from, c.move), c.to)
            << static_cast<int>(c.move) << " from " << c.from;
}

TEST(WrappingGrid, EveryMoveReachesEveryCellOnceAndIsUndone) {
    for (const WrappingGrid grid : {WrappingGrid{1, 1}, WrappingGrid{1, 4}, WrappingGrid{4, 1},
                                    WrappingGrid{3, 10}, WrappingGrid{8, 32}}) {
        for (GridMove move : {GridMove::left, GridMove::right, GridMove::up, GridMove::down}) {
            std::set<int> reached;
            for (int cell = 0; cell < grid.Count(); ++cell) reached.insert(grid.Moved(cell, move));
            // As many distinct targets as cells, the lowest 0 and the highest Count() - 1, leave
            // no gap: 3 by 10 must give exactly 0 to 29.
            EXPECT_EQ(reached.size(), static_cast<std::size_t>(grid.Count()));
            EXPECT_EQ(*reached.begin(), 0);
            EXPECT_EQ(*reached.rbegin(), grid.Count() - 1);
        }
        for (int cell = 0; cell < grid.Count(); ++cell) {
            EXPECT_EQ(grid.Moved(grid.Moved(cell, GridMove::left), GridMove::right), cell);
            EXPECT_EQ(grid.Moved(grid.Moved(cell, GridMove::up), GridMove::down), cell);
        }
    }
}

TEST(ArrowMove, ArrowsAndTheWordStarDiamondOnly) {
    struct Case {
        std::uint16_t key;
        std::optional<GridMove> move;
    } cases[] = {
        {KB_LEFT, GridMove::left},       {KB_RIGHT, GridMove::right},
        {KB_UP, GridMove::up},           {KB_DOWN, GridMove::down},
        {KB_CTRL_S, GridMove::left},     {KB_CTRL_D, GridMove::right},
        {KB_CTRL_E, GridMove::up},       {KB_CTRL_X, GridMove::down},
        {KB_ENTER, std::nullopt},        {KB_HOME, std::nullopt},
        {KB_TAB, std::nullopt},          {KeyForChar('s'), std::nullopt},
        {KeyForChar('X'), std::nullopt},
    };
    // An empty optional equals only another empty one, so other keys must yield no move rather
    // than a default direction.
    for (const Case& c : cases) EXPECT_EQ(ArrowMove(c.key), c.move) << std::hex << c.key;
}
