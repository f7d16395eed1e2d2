/*
 * Adds to a window the default button on Enter and the end of a modal run on commands 10 to 13.
 */
#include "ui/dialog.h"

#include "ui/button.h"
#include "ui/keys.h"

namespace luma::ui {

Dialog::Dialog(const Rect& bounds, std::string title) : Window(bounds, std::move(title)) {}

Button* Dialog::defaultButton() const {
    if (auto* b = dynamic_cast<Button*>(current()); b && !b->disabled()) return b;
    for (const auto& p : children()) {
        auto* b = dynamic_cast<Button*>(p.get());
        if (b && (b->flags() & BF_DEFAULT) && b->visible() && !b->disabled()) return b;
    }
    return nullptr;
}

void Dialog::handleEvent(Event& ev) {
    // The children go first, so a control that clears Enter keeps it from the default button.
    Window::handleEvent(ev);
    if (ev.what == EV_KEY_DOWN && ev.keyCode == KB_ENTER) {
        if (Button* b = defaultButton()) {
            b->press();
            clearEvent(ev);
        }
    } else if (ev.what == EV_COMMAND && modal_ && ev.command >= CM_OK && ev.command <= CM_NO) {
        // A child that refuses in valid() keeps the dialog open; the command is used up either
        // way.
        if (valid(ev.command)) endModal(ev.command);
        clearEvent(ev);
    }
}

} // namespace luma::ui
