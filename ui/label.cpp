/*
 * Paints a caption in colours picked from the linked view's focus at drawing time, and turns a
 * mouse press into selecting that view.
 */
#include "ui/label.h"

#include "ui/palette.h"

namespace luma::ui {

Label::Label(const Rect& bounds, std::string text, View* link)
    : View(bounds), text_(std::move(text)), link_(link) {}

void Label::draw(Canvas& c) {
    const std::uint8_t attr = link_ && link_->focused() ? palette::LABEL_FOCUSED : palette::LABEL;
    c.fill(extent(), ' ', attr);
    c.markup(1, 0, text_, attr, palette::LABEL_HIGHLIGHT);
}

void Label::handleEvent(Event& ev) {
    View::handleEvent(ev);
    if (ev.what == EV_MOUSE_DOWN) {
        // The press is consumed even if nothing can be selected.
        if (link_ && link_->canFocus()) link_->select();
        clearEvent(ev);
    }
}

} // namespace luma::ui
