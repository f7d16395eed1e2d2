#include "ui/button.h"

#include "ui/application.h"
#include "ui/group.h"
#include "ui/keys.h"
#include "ui/palette.h"

namespace luma::ui {

Button::Button(const Rect& bounds, std::string title, std::uint16_t command, std::uint16_t flags)
    : View(bounds), title_(std::move(title)), command_(command), flags_(flags) {
    options |= OF_SELECTABLE | OF_FIRST_CLICK;
    eventMask |= EV_MOUSE_MOVE | EV_MOUSE_UP | EV_BROADCAST;
}

bool Button::disabled() const {
    if (View::disabled()) return true;
    Application* app = application();
    return app && !app->commandEnabled(command_);
}

bool Button::showsAsDefault() const {
    if (selected()) return true;
    if (!(flags_ & BF_DEFAULT)) return false;
    return !owner() || !dynamic_cast<Button*>(owner()->current());
}

void Button::draw(Canvas& c) {
    const int w = width();
    const int h = height();
    std::uint8_t face = palette::BUTTON_NORMAL;
    if (disabled())
        face = palette::BUTTON_DISABLED;
    else if (focused())
        face = palette::BUTTON_FOCUSED;
    else if (showsAsDefault())
        face = palette::BUTTON_DEFAULT;
    const std::uint8_t high = disabled() ? face : palette::BUTTON_HIGHLIGHT;
    // The face is one column narrower than the view and one row shorter;
    // the rest is its shadow, which a held button covers by moving into it.
    // A press that lost the mouse (the button was hidden meanwhile) is over.
    Application* app = application();
    if (held_ && app && app->mouseOwner() != this) held_ = false;
    const int shift = held_ ? 1 : 0;
    c.fill(extent(), ' ', palette::BUTTON_SHADOW);
    const int faceRows = h > 1 ? h - 1 : 1;
    c.fill({shift, 0, w - 1 + shift, faceRows}, ' ', face);
    const int textWidth = MarkupWidth(title_);
    const int x = shift + (w - 1 - textWidth) / 2;
    c.markup(x < shift ? shift : x, (faceRows - 1) / 2, title_, face, high);
    if (!held_) {
        c.put(w - 1, 0, 0xDC, palette::BUTTON_SHADOW); // lower half block
        for (int y = 1; y < faceRows; ++y) c.put(w - 1, y, 0xDB, palette::BUTTON_SHADOW);
        if (h > 1) c.fill({1, h - 1, w, h}, 0xDF, palette::BUTTON_SHADOW); // upper half blocks
    }
}

void Button::handleEvent(Event& ev) {
    View::handleEvent(ev);
    switch (ev.what) {
    case EV_MOUSE_DOWN:
        if (!disabled()) held_ = true;
        clearEvent(ev);
        break;
    case EV_MOUSE_MOVE:
        held_ = !disabled() && mouseInView(ev.mouse);
        clearEvent(ev);
        break;
    case EV_MOUSE_UP:
        if (held_ && mouseInView(ev.mouse)) {
            held_ = false;
            press();
        }
        held_ = false;
        clearEvent(ev);
        break;
    case EV_KEY_DOWN:
        if (ev.keyCode == KB_SPACE || ev.keyCode == KB_ENTER) {
            press();
            clearEvent(ev);
        }
        break;
    case EV_BROADCAST:
        // A command that went off takes the focus away from its button.
        if (ev.command == CM_COMMAND_SET_CHANGED && selected() && disabled() && owner())
            owner()->selectNext(false);
        break;
    default: break;
    }
}

void Button::press() {
    // A button out of sight (its dialog hidden meanwhile) presses nothing.
    if (disabled() || !exposed()) return;
    if (flags_ & BF_BROADCAST)
        putEvent(Event::broadcast(command_, this));
    else
        putEvent(Event::commandEvent(command_, this));
}

} // namespace luma::ui
