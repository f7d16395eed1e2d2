/*
 * Checks cursor moves on a grid of the 256 attribute bytes against a second statement of the same
 * rules. Four helpers work out each neighbour from the high and low nibble alone, and one test
 * compares them with GridMoved for every byte. Fixed values then pin the wraps at the edges and
 * the mapping from mouse position to value.
 */
#include "setup/grid_moves.h"

#include <gtest/gtest.h>
#include <set>

using namespace luma::setup;

namespace {

// The moves stated on the two nibbles, written independently of the orders.
int Pack(int b, int f) {
    return (b << 4) | f;
}

int NibbleLeft(int v) {
    const int b = v >> 4, f = v & 15;
    if (v == 0) return 255;
    // Leaving a left-half row at its start leads to the end of the right half one row up: 0x10
    // gives Pack(8, 15) = 0x8F. Zero has to be caught first, or it would give 0x7F here.
    if (f == 0 && b <= 7) return Pack(b + 7, 15);
    if (f == 0) return Pack(b - 8, 15);
    return v - 1;
}
int NibbleRight(int v) {
    const int b = v >> 4, f = v & 15;
    if (v == 255) return 0;
    if (f == 15 && b <= 7) return Pack(b + 8, 0);
    if (f == 15) return Pack(b - 7, 0);
    return v + 1;
}
int NibbleUp(int v) {
    const int b = v >> 4, f = v & 15;
    // From the top row the move goes to the bottom of the column before, within the same half:
    // 0x05 gives 0x74. Column 0 has none before it and crosses to the last column of the other
    // half, 0x80 to 0x7F.
    if (b == 0 && f != 0) return Pack(7, f - 1);
    if (b == 8 && f != 0) return Pack(15, f - 1);
    if (b == 0) return Pack(15, 15);
    if (b == 8) return Pack(7, 15);
    return Pack(b - 1, f);
}
int NibbleDown(int v) {
    const int b = v >> 4, f = v & 15;
    if (b == 7 && f != 15) return Pack(0, f + 1);
    if (b == 7) return Pack(8, 0);
    if (b == 15 && f != 15) return Pack(8, f + 1);
    if (b == 15) return Pack(0, 0);
    return Pack(b + 1, f);
}

} // namespace

TEST(GridMoves, EveryAttributeOccursOnce) {
    std::set<int> seen;
    for (int r = 0; r < GRID_ROWS; ++r)
        for (int c = 0; c < GRID_CELLS_PER_ROW; ++c) {
            const std::uint8_t a = GridCellAttribute(r, c);
            seen.insert(a);
            EXPECT_EQ(GridRowOf(a), r);
            EXPECT_EQ(GridCellOf(a), c);
        }
    EXPECT_EQ(seen.size(), 256u);
    EXPECT_EQ(GridCellAttribute(3, 5), 0x35);
    EXPECT_EQ(GridCellAttribute(3, 21), 0xB5);
}

TEST(GridMoves, OrdersAgreeWithTheNibbleRulesForEveryValue) {
    for (int v = 0; v < 256; ++v) {
        const auto u = static_cast<std::uint8_t>(v);
        EXPECT_EQ(GridMoved(u, GridMove::left), NibbleLeft(v)) << "Left " << v;
        EXPECT_EQ(GridMoved(u, GridMove::right), NibbleRight(v)) << "Right " << v;
        EXPECT_EQ(GridMoved(u, GridMove::up), NibbleUp(v)) << "Up " << v;
        EXPECT_EQ(GridMoved(u, GridMove::down), NibbleDown(v)) << "Down " << v;
        EXPECT_EQ(GridMoved(GridMoved(u, GridMove::left), GridMove::right), u);
        EXPECT_EQ(GridMoved(GridMoved(u, GridMove::up), GridMove::down), u);
    }
}

TEST(GridMoves, EdgeCases) {
    struct Case {
        GridMove move;
        const char* name;
        int from, to;
    } cases[] = {
        {GridMove::left, "Left", 0x00, 0xFF},   {GridMove::right, "Right", 0xFF, 0x00},
        {GridMove::right, "Right", 0x0F, 0x80}, {GridMove::right, "Right", 0x8F, 0x10},
        {GridMove::left, "Left", 0x10, 0x8F},   {GridMove::left, "Left", 0x80, 0x0F},
        {GridMove::up, "Up", 0x00, 0xFF},       {GridMove::up, "Up", 0x05, 0x74},
        {GridMove::up, "Up", 0x80, 0x7F},       {GridMove::up, "Up", 0x85, 0xF4},
        {GridMove::up, "Up", 0x35, 0x25},       {GridMove::down, "Down", 0x7F, 0x80},
        {GridMove::down, "Down", 0xFF, 0x00},   {GridMove::down, "Down", 0x74, 0x05},
        {GridMove::down, "Down", 0xF4, 0x85},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridMoved(static_cast<std::uint8_t>(c.from), c.move), c.to)
            << c.name << " on " << c.from;
}

TEST(GridMoves, MousePositions) {
    struct Case {
        int x, y, value;
    } cases[] = {
        {0, 0, 0x00},  {1, 0, 0x00},  {31, 7, 0x7F}, {32, 0, 0x80}, {63, 7, 0xFF},
        {64, 3, 0xC0}, {64, 7, 0x00}, {64, 0, 0x90}, {10, 2, 0x25}, {43, 5, 0xD5},
    };
    // Two screen columns make one cell, so x = 43 is cell 21 and row 5 gives 0xD5. The closing
    // column x = 64 gives one more than the row's last cell: 0xBF + 1 = 0xC0 in row 3, and 0xFF
    // wraps to 0x00 in row 7.
    for (const Case& c : cases) EXPECT_EQ(GridValueAt(c.x, c.y), c.value) << c.x << "," << c.y;
}
