/*
 * Keeps child views in one vector whose order serves as stacking order, focus order and data
 * record order. Events come in through handleEvent and go to the child under the mouse, to the
 * current child or, for broadcasts, to each child in turn. Focus changes go through setCurrent,
 * which may also move a window to the end of the vector, so iterators and indexes into it do not
 * outlast such a call.
 */
#include "ui/group.h"

#include "ui/application.h"

#include <algorithm>

namespace luma::ui {

namespace {
// Where `child` stands among `children`; their end when it is none of them.
template <typename Children> auto FindChild(Children& children, const View* child) {
    return std::find_if(children.begin(), children.end(),
                        [child](const auto& p) { return p.get() == child; });
}
} // namespace

Group::Group(const Rect& bounds) : View(bounds) {
    // A view's default mask leaves out broadcasts, which a group has to receive to pass them on.
    eventMask = EV_ALL;
}

Group::~Group() {
    // Cleared first, so that nothing running while the children are destroyed finds a current view
    // that is already gone.
    current_ = nullptr;
    children_.clear();
}

View* Group::insert(std::unique_ptr<View> view) {
    View* v = view.get();
    v->owner_ = this;
    children_.push_back(std::move(view));
    v->ownerResized();
    if (v->canFocus() && ((v->options & OF_TOP_SELECT) || !current_ || !current_->canFocus()))
        setCurrent(v);
    return v;
}

View* Group::successorOf(const View* child) const {
    auto n = children_.size();
    auto it = FindChild(children_, child);
    if (it == children_.end() || n == 0) return nullptr;
    if (child->options & OF_TOP_SELECT) {
        // A window gives the focus to the topmost one left.
        for (auto r = children_.rbegin(); r != children_.rend(); ++r)
            if (r->get() != child && (*r)->canFocus()) return r->get();
        return nullptr;
    }
    auto start = static_cast<std::size_t>(it - children_.begin());
    // Starting at 1 and stopping before n leaves the child itself out: the third of four children
    // tries indexes 3, 0 and 1.
    for (std::size_t k = 1; k < n; ++k) {
        View* v = children_[(start + k) % n].get();
        if (v->canFocus()) return v;
    }
    return nullptr;
}

std::unique_ptr<View> Group::remove(View* child) {
    auto it = FindChild(children_, child);
    if (it == children_.end()) return nullptr;
    if (Application* app = application()) app->releaseMouse(child);
    // The successor is chosen while the child is still in the vector, because successorOf starts
    // from its place there.
    if (current_ == child) setCurrent(successorOf(child));
    it = FindChild(children_, child); // a window brought to the front moved it
    std::unique_ptr<View> out = std::move(*it);
    children_.erase(it);
    out->owner_ = nullptr;
    return out;
}

void Group::destroy(View* child) {
    std::unique_ptr<View> v = remove(child);
    if (!v) return;
    // Without an application the view is destroyed right here, when v goes out of scope.
    if (Application* app = application()) app->retire(std::move(v));
}

void Group::setCurrent(View* child) {
    // Choosing the current window again still raises it, but sends no selectedChanged.
    if (child == current_) {
        if (child && (child->options & OF_TOP_SELECT)) toFront(child);
        return;
    }
    View* old = current_;
    // Changed before either view is told, so both find the new current view if they ask the group.
    current_ = child;
    if (old) old->selectedChanged(false);
    if (child) {
        if (child->options & OF_TOP_SELECT) toFront(child);
        child->selectedChanged(true);
    }
}

void Group::selectNext(bool backwards) {
    auto n = children_.size();
    if (n == 0) return;
    // With no current view, starting at the last index makes index 0 the first one tried; going
    // backwards, start 0 makes it the last index.
    std::size_t start = n - 1;
    for (std::size_t i = 0; i < n; ++i)
        if (children_[i].get() == current_) start = i;
    if (!current_ && backwards) start = 0;
    for (std::size_t k = 1; k <= n; ++k) {
        // With four children and start 1, going backwards tries 0, 3, 2 and then 1, so the current
        // view comes last.
        std::size_t i = backwards ? (start + n - k % n) % n : (start + k) % n;
        View* v = children_[i].get();
        if (v->canFocus()) {
            setCurrent(v);
            return;
        }
    }
}

void Group::toFront(View* child) {
    auto it = FindChild(children_, child);
    if (it == children_.end() || it + 1 == children_.end()) return;
    std::unique_ptr<View> v = std::move(*it);
    children_.erase(it);
    children_.push_back(std::move(v));
}

View* Group::childAt(Point screen) const {
    for (auto r = children_.rbegin(); r != children_.rend(); ++r) {
        View* v = r->get();
        // A hidden or disabled view is passed over, and the view beneath it can take the click.
        if (v->visible() && !v->disabled() && v->mouseInView(screen)) return v;
    }
    return nullptr;
}

void Group::draw(Canvas& /*canvas*/) {}

void Group::drawChildren(Canvas& canvas) {
    for (const auto& p : children_) {
        View& v = *p;
        if (!v.visible()) continue;
        Canvas sub = canvas.sub(v.bounds());
        v.draw(sub);
        if (auto* g = dynamic_cast<Group*>(&v)) g->drawChildren(sub);
        if (v.hasShadow()) {
            Rect b = v.bounds();
            // The shadow darkens what is already painted, and later children cover it. A view from
            // (10, 5) to (20, 10) shades (20, 6) to (22, 11) and (12, 10) to (20, 11), which do
            // not overlap.
            canvas.shade({b.b.x, b.a.y + 1, b.b.x + 2, b.b.y + 1});
            canvas.shade({b.a.x + 2, b.b.y, b.b.x, b.b.y + 1});
        }
    }
}

void Group::handleEvent(Event& ev) {
    View::handleEvent(ev);
    if (ev.what == EV_NOTHING) return;
    if (ev.what & EV_MOUSE_DOWN) {
        View* v = childAt(ev.mouse);
        if (v && (v->eventMask & EV_MOUSE_DOWN)) v->handleEvent(ev);
    } else if (ev.what & (EV_KEY_DOWN | EV_COMMAND)) {
        if (current_ && current_->visible() && (current_->eventMask & ev.what))
            current_->handleEvent(ev);
    } else if (ev.what & EV_BROADCAST) {
        // A handler may reorder or remove children, so the loop runs over a copy, and the owner
        // test skips views that have left the group meanwhile.
        std::vector<View*> all;
        for (const auto& p : children_) all.push_back(p.get());
        for (View* v : all) {
            if (v->owner_ != this || !(v->eventMask & EV_BROADCAST)) continue;
            v->handleEvent(ev);
            if (ev.what == EV_NOTHING) break;
        }
    }
}

void Group::setBounds(const Rect& r) {
    // Children's bounds are relative to the group, so a mere move does not concern them.
    bool resized = r.width() != width() || r.height() != height();
    View::setBounds(r);
    if (resized)
        for (const auto& p : children_) p->ownerResized();
}

std::size_t Group::dataSize() const {
    std::size_t n = 0;
    for (const auto& p : children_) n += p->dataSize();
    return n;
}

void Group::setData(const void* rec) {
    const auto* bytes = static_cast<const std::uint8_t*>(rec);
    // Each child takes its bytes directly after those of the child before, without padding; rec
    // must hold dataSize() bytes.
    for (const auto& p : children_) {
        p->setData(bytes);
        bytes += p->dataSize();
    }
}

void Group::getData(void* rec) const {
    auto* bytes = static_cast<std::uint8_t*>(rec);
    for (const auto& p : children_) {
        p->getData(bytes);
        bytes += p->dataSize();
    }
}

bool Group::valid(std::uint16_t command) {
    for (const auto& p : children_)
        if (!p->valid(command)) return false;
    return true;
}

View* Group::focusedLeaf() {
    View* v = this;
    // Goes down until a view is no group or has no visible current child; this may be the group
    // itself.
    for (Group* g = this; g && g->current_ && g->current_->visible(); g = dynamic_cast<Group*>(v))
        v = g->current_;
    return v;
}

void PaintView(View& view, ScreenBuffer& screen) {
    Point o = view.origin();
    Rect clip{o, o + Point{view.width(), view.height()}};
    // Cutting the clip down to each owner keeps a view that sticks out from painting beyond them.
    for (const Group* g = view.owner(); g; g = g->owner()) {
        Point go = g->origin();
        clip = clip.intersect({go, go + Point{g->width(), g->height()}});
    }
    Canvas canvas(screen, o, clip);
    view.draw(canvas);
    if (auto* g = dynamic_cast<Group*>(&view)) g->drawChildren(canvas);
}

} // namespace luma::ui
