/*
 * Turns a key code into a grid move, folding Ctrl equivalents into arrow codes first so one switch
 * serves both.
 */
#include "setup/wrapping_grid.h"

#include "ui/keys.h"

namespace luma::setup {

std::optional<GridMove> ArrowMove(std::uint16_t keyCode) {
    switch (ui::CtrlToArrow(keyCode)) {
    case ui::KB_LEFT: return GridMove::left;
    case ui::KB_RIGHT: return GridMove::right;
    case ui::KB_UP: return GridMove::up;
    case ui::KB_DOWN: return GridMove::down;
    default: return std::nullopt;
    }
}

} // namespace luma::setup
