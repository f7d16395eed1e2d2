/*
 * The behaviour that views share: position, visibility, focus and first response to the mouse.
 * Much of it walks the chain of owners, which ends at a view without one. Focus is kept by the
 * owners, each knowing its current child, so selecting and hiding go through the owner; the
 * application, when there is one, supplies events and takes back the mouse.
 */
#include "ui/view.h"

#include "ui/application.h"
#include "ui/group.h"

namespace luma::ui {

View::View(const Rect& bounds) : bounds_(bounds) {}

View::~View() = default;

Application* View::application() {
    return Application::instance();
}

Point View::origin() const {
    Point p = bounds_.a;
    for (const Group* g = owner_; g; g = g->owner_) p = p + g->bounds_.a;
    return p;
}

// The nearest non-zero context wins, starting with the view itself; 0 means "ask the owner".
std::uint16_t View::effectiveHelpCtx() const {
    for (const View* v = this; v; v = v->owner_)
        if (v->helpCtx != 0) return v->helpCtx;
    return 0;
}

bool View::canFocus() const {
    return (options & OF_SELECTABLE) && visible_ && !disabled();
}

void View::show() {
    visible_ = true;
    if (owner_ && canFocus()) select();
}

bool View::exposed() const {
    for (const View* v = this; v; v = v->owner_)
        if (!v->visible_) return false;
    return true;
}

void View::hide() {
    if (!visible_) return;
    visible_ = false;
    // Comes after visible_ is cleared, so the view already counts as hidden when the mouse and the
    // selection are given up.
    if (Application* app = application()) app->releaseMouse(this);
    if (owner_ && owner_->current() == this) owner_->setCurrent(owner_->successorOf(this));
}

void View::select() {
    if (owner_) owner_->setCurrent(this);
}

bool View::selected() const {
    return owner_ && owner_->current() == this;
}

// Being current in the direct owner is not enough: each owner up the chain must be current in its
// own.
bool View::focused() const {
    for (const View* v = this; v->owner_; v = v->owner_)
        if (v->owner_->current() != v) return false;
    return true;
}

void View::draw(Canvas& /*canvas*/) {}

void View::handleEvent(Event& ev) {
    if (ev.what != EV_MOUSE_DOWN) return;
    if ((options & OF_SELECTABLE) && !selected() && canFocus()) {
        select();
        // A press that only brings the view forward is used up by that.
        if (!(options & OF_FIRST_CLICK)) ev = Event{};
    }
}

void View::clearEvent(Event& ev) {
    ev.what = EV_NOTHING;
    ev.handledBy = this;
}

void View::putEvent(const Event& ev) {
    if (Application* app = application()) app->putEvent(ev);
}

// Blocks until an event in mask arrives. A release ends the wait with false even if mask includes
// it, so a loop on this runs while the button is held.
bool View::mouseEvent(Event& ev, std::uint16_t mask) {
    Application* app = application();
    if (!app) return false;
    for (;;) {
        app->getEvent(ev);
        if (app->inputGone() || ev.what == EV_MOUSE_UP) return false;
        if (ev.what & mask) return true;
    }
}

void View::drawView() {}

void View::endModal(std::uint16_t command) {
    if (Application* app = application()) app->endModal(command);
}

void View::ownerResized() {
    if (!owner_) return;
    Rect r = bounds_;
    if (options & OF_CENTER_X) {
        int x = (owner_->width() - r.width()) / 2;
        // moved() takes a distance, hence the subtraction: a view 40 wide at column 5 of an
        // 80-wide owner goes to 20, a move of 15.
        r = r.moved(x - r.a.x, 0);
    }
    if (options & OF_CENTER_Y) {
        int y = (owner_->height() - r.height()) / 2;
        r = r.moved(0, y - r.a.y);
    }
    setBounds(r);
}

} // namespace luma::ui
