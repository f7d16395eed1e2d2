// Colour pairs within what the terminal has: every attribute drawn in its
// own colours on 256-, 16- and 8-colour terminals.
#include "console/sgr.h"
#include "ui/color_pairs.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace luma::ui {
namespace {

// Follows colours from the terminal's limits to the cell and back. PlanColors picks a depth from
// the colour and pair counts, ColorsOfCell turns a foreground and background into a pair plus bold
// or reverse under that plan, and PairColors gives the inks of a pair, which must match what the
// cell asked for. With 64 pairs for 8 by 8 colours pair 0 has to serve too, as grey on black.
TEST(ColorPairs, PlanForEachKindOfTerminal) {
    struct Case {
        const char* term;
        int colors, pairs;
        ColorPlan::Depth depth;
        bool pairZero;
    } cases[] = {
        {"xterm-256color", 256, 65536, ColorPlan::Depth::sixteen, false},
        {"xterm-16color", 16, 256, ColorPlan::Depth::sixteen, false},
        {"16 colours, 64 pairs", 16, 64, ColorPlan::Depth::eight, true},
        {"xterm, screen, linux", 8, 64, ColorPlan::Depth::eight, true},
        {"8 colours, 256 pairs", 8, 256, ColorPlan::Depth::eight, false},
        {"too few pairs", 8, 32, ColorPlan::Depth::none, false},
        {"monochrome", 0, 0, ColorPlan::Depth::none, false},
    };
    for (const Case& c : cases) {
        const ColorPlan plan = PlanColors(c.colors, c.pairs);
        EXPECT_EQ(plan.depth, c.depth) << c.term;
        EXPECT_EQ(plan.pairZeroIsGreyOnBlack, c.pairZero) << c.term;
        // Strictly below the limit, so 64 pairs allow at most 63 to be used besides pair 0; with
        // no pairs the bound of 1 demands none.
        EXPECT_LT(PairsUsed(plan), c.pairs > 0 ? c.pairs : 1) << c.term;
    }
}

// Every attribute's foreground and background come back from its pair
// (bright foregrounds as bold where there are only eight colours).
TEST(ColorPairs, EveryCombinationIsDrawnInItsOwnColours) {
    for (auto [colors, pairs] : {std::pair{256, 65536}, {16, 256}, {8, 64}, {8, 65}}) {
        const ColorPlan plan = PlanColors(colors, pairs);
        std::set<std::pair<short, bool>> seen;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 16; ++fg) {
                SCOPED_TRACE(testing::Message()
                             << colors << "/" << pairs << " fg " << fg << " bg " << bg);
                const CellColors c = ColorsOfCell(plan, fg, bg);
                EXPECT_LT(c.pair, pairs);
                EXPECT_FALSE(c.reverse);
                const bool eight = plan.depth == ColorPlan::Depth::eight;
                EXPECT_EQ(c.bold, eight && fg >= 8);
                seen.insert({c.pair, c.bold});
                // With eight colours foreground 12 is shown as 4 plus bold, so 4 and 12 share a
                // pair and differ in the bold flag.
                const int shownFg = eight ? fg & 7 : fg;
                if (c.pair == 0) {
                    // The terminal's own colours, taken as grey on black.
                    EXPECT_TRUE(plan.pairZeroIsGreyOnBlack);
                    // Both 7 and 15 on black may land here, the latter told apart by bold.
                    EXPECT_EQ(shownFg, 7);
                    EXPECT_EQ(bg, 0);
                    continue;
                }
                const std::optional<PairInks> inks = PairColors(plan, c.pair);
                ASSERT_TRUE(inks.has_value());
                // The bright bit bypasses AnsiColor and is added afterwards: 12 at sixteen colours
                // is expected as AnsiColor(4) + 8.
                EXPECT_EQ(inks->fg, console::AnsiColor(shownFg & 7) + (shownFg & 8));
                EXPECT_EQ(inks->bg, console::AnsiColor(bg));
            }
        EXPECT_EQ(seen.size(), 128u) << "each attribute looks different";
    }
}

TEST(ColorPairs, WithoutColoursReverseAndBold) {
    const ColorPlan plan = PlanColors(0, 0);
    // Bright text on a light background needs both flags, while 7 on 0 is the plain look and needs
    // neither.
    const CellColors frame = ColorsOfCell(plan, 15, 7);
    EXPECT_EQ(frame.pair, 0);
    EXPECT_TRUE(frame.reverse);
    EXPECT_TRUE(frame.bold);
    const CellColors plain = ColorsOfCell(plan, 7, 0);
    EXPECT_FALSE(plain.reverse || plain.bold);
    EXPECT_FALSE(PairColors(plan, 1).has_value());
}

} // namespace
} // namespace luma::ui
