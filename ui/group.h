// A group: a view made of child views, which it owns, draws in insertion
// order (the last one on top) and passes events to.
#pragma once

#include "ui/view.h"

#include <memory>
#include <vector>

namespace luma::ui {

class Group : public View {
  public:
    explicit Group(const Rect& bounds);
    ~Group() override;

    // Inserts on top. A view with OF_TOP_SELECT (a window) becomes current;
    // another selectable view only when the group has no current view yet.
    // Centring options are applied here. Returns the view.
    View* insert(std::unique_ptr<View> view);
    template <typename T> T* insert(std::unique_ptr<T> view) {
        return static_cast<T*>(insert(std::unique_ptr<View>(std::move(view))));
    }
    // Takes a child out and hands it back.
    std::unique_ptr<View> remove(View* child);
    // Takes a child out and releases it once the current event is finished
    // (so a view may destroy itself from its own handleEvent).
    void destroy(View* child);

    const std::vector<std::unique_ptr<View>>& children() const { return children_; }
    View* current() const { return current_; }
    void setCurrent(View* child);
    // Focuses the next (or previous) child that can take the focus, wrapping
    // around; the current one stays when there is no other.
    void selectNext(bool backwards);
    // Brings a child to the top.
    void toFront(View* child);
    // Who takes the focus when this child leaves: for a window the topmost
    // other one that can, otherwise the next one in order; nullptr if none.
    View* successorOf(const View* child) const;
    // The topmost visible, enabled child under a screen position.
    View* childAt(Point screen) const;

    void draw(Canvas& canvas) override;
    // Draws the group and then its visible children into a canvas of the
    // group's own coordinates.
    virtual void drawChildren(Canvas& canvas);
    void handleEvent(Event& ev) override;
    void setBounds(const Rect& r) override;

    std::size_t dataSize() const override;
    void setData(const void* rec) override;
    void getData(void* rec) const override;
    bool valid(std::uint16_t command) override;

    // The view that has the focus within this group, as deep as it goes.
    View* focusedLeaf();

  private:
    std::vector<std::unique_ptr<View>> children_;
    View* current_ = nullptr;
};

// Paints a view (and, for a group, its children) onto the screen at its place.
void PaintView(View& view, ScreenBuffer& screen);

} // namespace luma::ui
