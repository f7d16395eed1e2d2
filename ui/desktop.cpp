/*
 * Paints the backgrounds of desktop and menu bar; Group::drawChildren then draws the windows over
 * the desktop.
 */
#include "ui/desktop.h"

#include "ui/palette.h"

namespace luma::ui {

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
    options |= OF_SELECTABLE | OF_FIRST_CLICK;
}

void Desktop::draw(Canvas& c) {
    c.fill(extent(), palette::DESKTOP_CHAR, palette::DESKTOP);
}

void MenuBar::draw(Canvas& c) {
    c.fill(extent(), ' ', palette::MENU_BAR);
}

} // namespace luma::ui
