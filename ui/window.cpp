/*
 * Draws a framed, titled window and moves the focus among its controls with Tab. Painting starts
 * with the background, then lays frame and title over it, in colours that depend on whether the
 * window is selected.
 */
#include "ui/window.h"

#include "ui/keys.h"
#include "ui/palette.h"

namespace luma::ui {

Window::Window(const Rect& bounds, std::string title) : Group(bounds), title_(std::move(title)) {
    options |= OF_SELECTABLE | OF_TOP_SELECT;
}

std::uint8_t Window::interiorAttr() const {
    return palette::DIALOG_INTERIOR;
}

void Window::draw(Canvas& c) {
    const int w = width();
    const int h = height();
    // Selection is relative to an owner, so a window without one is drawn as active.
    const bool active = selected() || !owner();
    const std::uint8_t frame = active ? palette::FRAME_ACTIVE : palette::FRAME_INACTIVE;
    c.fill(extent(), ' ', interiorAttr());
    // Double lines for the active window, single for the others.
    const std::uint8_t hz = active ? 0xCD : 0xC4;
    const std::uint8_t vt = active ? 0xBA : 0xB3;
    // Right and bottom bounds are exclusive: the edges stop short of the corners, which are put
    // separately below.
    c.fill({1, 0, w - 1, 1}, hz, frame);
    c.fill({1, h - 1, w - 1, h}, hz, frame);
    c.fill({0, 1, 1, h - 1}, vt, frame);
    c.fill({w - 1, 1, w, h - 1}, vt, frame);
    c.put(0, 0, active ? 0xC9 : 0xDA, frame);
    c.put(w - 1, 0, active ? 0xBB : 0xBF, frame);
    c.put(0, h - 1, active ? 0xC8 : 0xC0, frame);
    c.put(w - 1, h - 1, active ? 0xBC : 0xD9, frame);
    if (!title_.empty()) {
        int len = static_cast<int>(title_.size()) + 2;
        // At width 20, an 18-letter title needs 20 cells but gets 16: x is 2, and a space plus 15
        // letters remain.
        if (len > w - 4) len = w - 4;
        if (len > 0) {
            int x = (w - len) / 2;
            std::string shown = " " + title_ + " ";
            shown.resize(static_cast<std::size_t>(len));
            c.text(x, 0, shown, active ? palette::TITLE_ACTIVE : palette::TITLE_INACTIVE);
        }
    }
}

void Window::handleEvent(Event& ev) {
    // Children go first, so a control that handles Tab itself keeps it.
    Group::handleEvent(ev);
    if (ev.what != EV_KEY_DOWN) return;
    if (ev.keyCode == KB_TAB) {
        selectNext(false);
        clearEvent(ev);
    } else if (ev.keyCode == KB_SHIFT_TAB) {
        selectNext(true);
        clearEvent(ev);
    }
}

void Window::close() {
    // Without an owner this does nothing.
    if (owner()) owner()->destroy(this);
}

} // namespace luma::ui
