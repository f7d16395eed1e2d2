/*
 * Checks the arrow moves and the mouse lookup of the extension list as plain functions, with no
 * screen or driver. Entries are numbered from 1 to 30 in three rows of ten, and the moves take and
 * return such numbers.
 */
#include "setup/extension_moves.h"

#include <gtest/gtest.h>

using namespace luma::setup;

// Up from the top row goes to the bottom of the column before: 2 to 21, and 1 wraps to 30. Down is
// the reverse.
TEST(ExtensionMoves, Table) {
    struct Case {
        int (*move)(int);
        const char* name;
        int from, to;
    } cases[] = {
        {EntryLeft, "Left", 1, 30},   {EntryLeft, "Left", 11, 10},   {EntryLeft, "Left", 5, 4},
        {EntryRight, "Right", 30, 1}, {EntryRight, "Right", 10, 11}, {EntryUp, "Up", 1, 30},
        {EntryUp, "Up", 2, 21},       {EntryUp, "Up", 10, 29},       {EntryUp, "Up", 11, 1},
        {EntryUp, "Up", 25, 15},      {EntryDown, "Down", 20, 30},   {EntryDown, "Down", 21, 2},
        {EntryDown, "Down", 29, 10},  {EntryDown, "Down", 30, 1},    {EntryDown, "Down", 1, 11},
    };
    for (const Case& c : cases) EXPECT_EQ(c.move(c.from), c.to) << c.name << " on " << c.from;
}

TEST(ExtensionMoves, StayInRangeAndInvert) {
    for (int e = 1; e <= ENTRY_COUNT; ++e) {
        for (int (*move)(int) : {EntryLeft, EntryRight, EntryUp, EntryDown}) {
            const int to = move(e);
            EXPECT_GE(to, 1);
            EXPECT_LE(to, ENTRY_COUNT);
        }
        EXPECT_EQ(EntryRight(EntryLeft(e)), e);
        EXPECT_EQ(EntryDown(EntryUp(e)), e);
    }
}

// Entries are seven cells wide from x = 1: x = 36 in row 2 gives (36 - 1) / 7 = 5, so entry 10 + 5
// + 1 = 16.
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
