#include "ui/color_pairs.h"

#include "console/sgr.h"

namespace luma::ui {

namespace {

constexpr int BACKGROUNDS = 8;
// In eight-colour pairs, grey on black is foreground 7 on background 0.
constexpr int GREY_ON_BLACK = 0 * 8 + 7;

int Foregrounds(const ColorPlan& plan) {
    return plan.depth == ColorPlan::Depth::sixteen ? 16 : 8;
}

} // namespace

ColorPlan PlanColors(int colors, int pairs) {
    ColorPlan plan;
    // Pair 0 is never set up, so n combinations need n + 1 pairs, or n
    // with pair 0 taken as grey on black.
    if (colors >= 16 && pairs > 16 * BACKGROUNDS) {
        plan.depth = ColorPlan::Depth::sixteen;
    } else if (colors >= 8 && pairs > 8 * BACKGROUNDS) {
        plan.depth = ColorPlan::Depth::eight;
    } else if (colors >= 8 && pairs == 8 * BACKGROUNDS) {
        plan.depth = ColorPlan::Depth::eight;
        plan.pairZeroIsGreyOnBlack = true;
    }
    return plan;
}

int PairsUsed(const ColorPlan& plan) {
    if (plan.depth == ColorPlan::Depth::none) return 0;
    return Foregrounds(plan) * BACKGROUNDS - (plan.pairZeroIsGreyOnBlack ? 1 : 0);
}

CellColors ColorsOfCell(const ColorPlan& plan, int fg, int bg) {
    CellColors c;
    fg &= 15;
    bg &= 7;
    if (plan.depth == ColorPlan::Depth::none) {
        c.reverse = bg != 0;
        c.bold = (fg & 8) != 0;
        return c;
    }
    if (plan.depth == ColorPlan::Depth::eight) {
        c.bold = (fg & 8) != 0;
        fg &= 7;
    }
    const int index = bg * Foregrounds(plan) + fg;
    if (!plan.pairZeroIsGreyOnBlack) {
        c.pair = static_cast<short>(index + 1);
    } else if (index != GREY_ON_BLACK) {
        // Pairs 1..63 hold the other combinations in order.
        c.pair = static_cast<short>(index < GREY_ON_BLACK ? index + 1 : index);
    }
    return c;
}

std::optional<PairInks> PairColors(const ColorPlan& plan, short pair) {
    if (pair <= 0 || pair > PairsUsed(plan)) return std::nullopt;
    int index = pair - 1;
    if (plan.pairZeroIsGreyOnBlack && index >= GREY_ON_BLACK) ++index;
    const int foregrounds = Foregrounds(plan);
    const int f = index % foregrounds;
    const int b = index / foregrounds;
    // curses numbers its colours as ANSI does; the bright ones follow at 8.
    return PairInks{static_cast<short>(console::AnsiColor(f & 7) + (f & 8)),
                    static_cast<short>(console::AnsiColor(b))};
}

} // namespace luma::ui
