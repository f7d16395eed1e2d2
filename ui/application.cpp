#include "ui/application.h"

#include <algorithm>

namespace luma::ui {

namespace {
Application* g_instance = nullptr;
}

Application* Application::instance() {
    return g_instance;
}

// For an 80 by 25 screen the desktop gets rows 1 to 23 and the status line row 24, as the lower
// right corner of a Rect is exclusive. resize repeats this layout and has to be kept in step.
Application::Application(Driver& driver, std::vector<StatusDef> hints)
    : Group(Rect({0, 0}, driver.size())), driver_(driver) {
    g_instance = this;
    Point s = driver.size();
    screen_.resize(s.x, s.y);
    desktop_ = insert(std::make_unique<Desktop>(Rect(0, 1, s.x, s.y - 1)));
    menuBar_ = insert(std::make_unique<MenuBar>(Rect(0, 0, s.x, 1)));
    statusLine_ =
        insert(std::make_unique<StatusLine>(Rect(0, s.y - 1, s.x, s.y), std::move(hints)));
}

Application::~Application() {
    retired_.clear();
    mouseOwner_ = nullptr;
    if (g_instance == this) g_instance = nullptr;
}

void Application::run() {
    inputGone_ = false;
    quitting_ = false;
    execView(this);
}

void Application::putEvent(const Event& ev) {
    queue_.push_back(ev);
}

void Application::getEvent(Event& ev) {
    if (!queue_.empty()) {
        ev = queue_.front();
        queue_.pop_front();
    } else {
        idle();
        redraw();
        if (!driver_.waitEvent(ev)) {
            inputGone_ = true;
            ev = Event{};
            return;
        }
        if (ev.what == EV_RESIZE) {
            resize(driver_.size());
            ev = Event{};
            return;
        }
        if (tooSmall() && (ev.what & (EV_KEY_DOWN | EV_MOUSE))) {
            ev = Event{};
            return;
        }
    }
    if (ev.what == EV_KEY_DOWN) previewKey(ev);
    if (ev.what == EV_KEY_DOWN && statusLine_) {
        statusLine_->update(currentHelpCtx());
        statusLine_->translate(ev);
    }
}

void Application::route(Event& ev) {
    if (ev.what & (EV_MOUSE_MOVE | EV_MOUSE_UP)) {
        // Moves and the release belong to the view that took the press.
        View* v = mouseOwner_;
        if (ev.what == EV_MOUSE_UP) mouseOwner_ = nullptr;
        if (v && (v->eventMask & ev.what)) v->handleEvent(ev);
        return;
    }
    View* target = modalView() ? modalView() : this;
    // Noted beforehand, because ev.what becomes EV_NOTHING once a handler takes the press.
    const bool press = ev.what == EV_MOUSE_DOWN;
    if (press) {
        mouseOwner_ = nullptr;
        if (target != this && !target->mouseInView(ev.mouse)) {
            // Outside a modal view only the status line answers the mouse.
            if (statusLine_ && statusLine_->visible() && statusLine_->mouseInView(ev.mouse))
                statusLine_->handleEvent(ev);
            return;
        }
    }
    target->handleEvent(ev);
    if (press && ev.what == EV_NOTHING && ev.handledBy &&
        (ev.handledBy->eventMask & (EV_MOUSE_MOVE | EV_MOUSE_UP)))
        mouseOwner_ = ev.handledBy;
}

std::uint16_t Application::execView(View* view) {
    if (!view || inputGone_ || quitting_) return CM_CANCEL;
    auto* dialog = dynamic_cast<Dialog*>(view);
    if (dialog) dialog->modal_ = true;
    modal_.push_back({view, CM_CANCEL, false});
    const std::size_t depth = modal_.size();
    const std::size_t retiredMark = retired_.size();
    mouseOwner_ = nullptr;
    // A modal view that is taken out of its owner (closed) ends its run as cancelled.
    while (!modal_[depth - 1].ended && !inputGone_ && !quitting_ &&
           (view == this || view->owner())) {
        Event ev;
        getEvent(ev);
        if (ev.what != EV_NOTHING) route(ev);
        // Views closed while handling that event can go now, unless the
        // modal view itself is among them (its caller still holds it).
        bool holdsView =
            std::any_of(retired_.begin() + static_cast<long>(retiredMark), retired_.end(),
                        [view](const auto& p) { return p.get() == view; });
        if (!holdsView && retired_.size() > retiredMark)
            retired_.erase(retired_.begin() + static_cast<long>(retiredMark), retired_.end());
    }
    std::uint16_t result = modal_[depth - 1].ended ? modal_[depth - 1].endCommand : CM_CANCEL;
    modal_.pop_back();
    mouseOwner_ = nullptr;
    bool gone = std::any_of(retired_.begin(), retired_.end(),
                            [view](const auto& p) { return p.get() == view; });
    if (dialog && !gone) dialog->modal_ = false;
    return result;
}

// Marks the innermost run only; its loop notices after the current event has been handled.
void Application::endModal(std::uint16_t command) {
    if (modal_.empty()) return;
    modal_.back().ended = true;
    modal_.back().endCommand = command;
}

std::uint16_t Application::executeDialog(std::unique_ptr<Dialog> dialog, void* data) {
    if (!dialog) return CM_CANCEL;
    if (data) dialog->setData(data);
    Dialog* d = desktop_->insert(std::move(dialog));
    std::uint16_t result = execView(d);
    if (result != CM_CANCEL && data) d->getData(data);
    // A dialog closed during its run has no owner any more and waits in retired_, where execView
    // left it, so it can still be read above but must not be destroyed twice.
    if (d->owner()) d->owner()->destroy(d);
    return result;
}

Window* Application::insertWindow(std::unique_ptr<Window> window) {
    if (!window) return nullptr;
    return desktop_->insert(std::move(window));
}

// Repeated calls with the same state raise nothing, and several changes before the next idle lead
// to one broadcast.
void Application::setCommand(std::uint16_t command, bool enable) {
    if (disabled_[command] == !enable) return;
    disabled_[command] = !enable;
    commandSetChanged_ = true;
}

std::uint16_t Application::currentHelpCtx() {
    View* leaf = focusedLeaf();
    return leaf ? leaf->effectiveHelpCtx() : helpCtx;
}

void Application::handleEvent(Event& ev) {
    Group::handleEvent(ev);
    if (ev.isCommand(CM_QUIT)) {
        endModal(CM_QUIT);
        clearEvent(ev);
    }
}

void Application::idle() {
    if (commandSetChanged_) {
        // Reset first, so that a command changed by a receiver of the broadcast is announced at
        // the next idle.
        commandSetChanged_ = false;
        Event b = Event::broadcast(CM_COMMAND_SET_CHANGED);
        Group::handleEvent(b);
    }
    // Comes after the broadcast, which can move the focus: a selected Button whose command went
    // off asks its owner to select another view.
    if (statusLine_) statusLine_->update(currentHelpCtx());
}

void Application::setMinimumSize(Point size, std::string notice) {
    minimumSize_ = size;
    smallNotice_ = std::move(notice);
}

bool Application::tooSmall() const {
    return screen_.width() < minimumSize_.x || screen_.height() < minimumSize_.y;
}

void Application::redraw() {
    screen_.cursorVisible = false;
    if (tooSmall()) {
        for (int y = 0; y < screen_.height(); ++y)
            for (int x = 0; x < screen_.width(); ++x) screen_.at(x, y) = Cell{};
        for (int x = 0; x < screen_.width() && x < static_cast<int>(smallNotice_.size()); ++x)
            screen_.at(x, 0).ch =
                static_cast<std::uint8_t>(smallNotice_[static_cast<std::size_t>(x)]);
        driver_.flush(screen_);
        return;
    }
    PaintView(*this, screen_);
    View* leaf = focusedLeaf();
    if (leaf && leaf != this && leaf->cursorShown() && leaf->extent().contains(leaf->cursor())) {
        Point p = leaf->makeGlobal(leaf->cursor());
        if (screen_.extent().contains(p)) {
            screen_.cursorVisible = true;
            screen_.cursor = p;
        }
    }
    driver_.flush(screen_);
}

void Application::resize(Point size) {
    screen_.resize(size.x, size.y);
    setBounds({0, 0, size.x, size.y});
    menuBar_->setBounds({0, 0, size.x, 1});
    desktop_->setBounds({0, 1, size.x, size.y - 1});
    statusLine_->setBounds({0, size.y - 1, size.x, size.y});
}

void Application::retire(std::unique_ptr<View> view) {
    retired_.push_back(std::move(view));
}

// Walks up from the mouse owner, so letting go of a window also drops a press held by a button
// inside it.
void Application::releaseMouse(const View* view) {
    for (const View* v = mouseOwner_; v; v = v->owner())
        if (v == view) {
            mouseOwner_ = nullptr;
            return;
        }
}

} // namespace luma::ui
