// How the sixteen text colours on eight backgrounds are drawn with what a
// terminal has: 16 colours of its own (256-colour terminals included), or
// 8 with the bright foregrounds as bold, or none (reverse and bold). The
// colour pairs always stay within the terminal's number of pairs.
#pragma once

#include <cstdint>
#include <optional>

namespace luma::ui {

struct ColorPlan {
    enum class Depth { none, eight, sixteen };
    Depth depth = Depth::none;
    // Pair 0, whose colours a program cannot set, stands for grey on black
    // (the terminal's default colours) when the pairs would not suffice otherwise.
    bool pairZeroIsGreyOnBlack = false;
};

// The plan for a terminal of `colors` colours and `pairs` colour pairs.
ColorPlan PlanColors(int colors, int pairs);

// How one cell of foreground fg (0..15) on background bg (0..7) is drawn:
// the pair and whether bold stands in for the bright foreground (or, without
// colours, whether it is drawn in reverse).
struct CellColors {
    short pair = 0;
    bool bold = false;
    bool reverse = false;
};
CellColors ColorsOfCell(const ColorPlan& plan, int fg, int bg);

// The foreground and background of one colour pair (ANSI numbers, as curses
// numbers its colours).
struct PairInks {
    short fg = 0;
    short bg = 0;
};
// The colours of pair p under the plan, for setting the pairs up; none for a
// pair the plan does not use (pair 0 among them).
std::optional<PairInks> PairColors(const ColorPlan& plan, short pair);

// Number of pairs the plan uses, pair 0 not counted.
int PairsUsed(const ColorPlan& plan);

} // namespace luma::ui
