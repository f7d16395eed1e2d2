// A view: a rectangle of the screen that draws itself and handles events.
//
// Event flow: the driver's event reaches Application::getEvent, where the
// status line may turn a key into a command; the application then passes it
// down its groups. A key or command goes to each group's current (focused)
// child, down to the focused view; each group's own code sees it after its
// children (a derived handleEvent calls the base first). A mouse press goes
// to the topmost child under the mouse, a broadcast to every child until one
// handles it. A view handles an event by calling clearEvent().
#pragma once

#include "ui/canvas.h"
#include "ui/event.h"
#include "ui/geometry.h"

#include <cstddef>
#include <cstdint>

namespace luma::ui {

class Group;
class Application;

// View options.
inline constexpr std::uint16_t OF_SELECTABLE = 0x0001;  // can take the focus
inline constexpr std::uint16_t OF_TOP_SELECT = 0x0002;  // comes to the front when selected
inline constexpr std::uint16_t OF_FIRST_CLICK = 0x0004; // a press that selects is also handled
inline constexpr std::uint16_t OF_CENTER_X = 0x0100;    // centred across its owner
inline constexpr std::uint16_t OF_CENTER_Y = 0x0200;    // centred down its owner
inline constexpr std::uint16_t OF_CENTERED = OF_CENTER_X | OF_CENTER_Y;

class View {
  public:
    explicit View(const Rect& bounds);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Bounds in the owner's coordinates.
    Rect bounds() const { return bounds_; }
    virtual void setBounds(const Rect& r) { bounds_ = r; }
    int width() const { return bounds_.width(); }
    int height() const { return bounds_.height(); }
    Rect extent() const { return {0, 0, width(), height()}; }
    // Screen position of the view's top-left cell.
    Point origin() const;
    Point makeLocal(Point screen) const { return screen - origin(); }
    Point makeGlobal(Point local) const { return local + origin(); }
    bool mouseInView(Point screen) const { return extent().contains(makeLocal(screen)); }

    Group* owner() const { return owner_; }
    // The running application, or nullptr when there is none.
    static Application* application();

    std::uint16_t options = 0;
    std::uint16_t eventMask = EV_DEFAULT_MASK;
    std::uint16_t helpCtx = 0;
    // The help context that applies: the view's own, or its owner's when 0.
    std::uint16_t effectiveHelpCtx() const;

    bool visible() const { return visible_; }
    // Visible, and so is every owner: the view is on the screen.
    bool exposed() const;
    // Showing a selectable view selects it; hiding the selected one moves
    // the owner's focus on, and a hidden view no longer holds the mouse.
    void show();
    void hide();
    void setDisabled(bool disabled) { disabledFlag_ = disabled; }
    virtual bool disabled() const { return disabledFlag_; }
    // Visible, enabled and selectable.
    bool canFocus() const;

    // Makes this view the current one of its owner.
    void select();
    // The current view of its owner (not necessarily focused as a whole).
    bool selected() const;
    // Selected, and so is every owner up to the application.
    bool focused() const;

    virtual void draw(Canvas& canvas);
    virtual void handleEvent(Event& ev);
    void clearEvent(Event& ev);
    // Queues an event for the event loop (no effect without an application).
    void putEvent(const Event& ev);
    // While a mouse button is held: waits for the next event in mask
    // (EV_MOUSE_MOVE | EV_MOUSE_UP usually). False once the button is up.
    bool mouseEvent(Event& ev, std::uint16_t mask);
    // Asks for a repaint; the screen is repainted before every wait for input.
    void drawView();

    // Ends the modal run this view belongs to with the given command.
    void endModal(std::uint16_t command);

    // Data records: every view with data adds dataSize() bytes in insertion order.
    virtual std::size_t dataSize() const { return 0; }
    virtual void setData(const void* /*rec*/) {}
    virtual void getData(void* /*rec*/) const {}
    // May the modal run end with this command?
    virtual bool valid(std::uint16_t /*command*/) { return true; }

    // The text cursor, shown at this position while the view is focused.
    void setCursor(int x, int y) { cursor_ = {x, y}; }
    void showCursor(bool on) { cursorShown_ = on; }
    Point cursor() const { return cursor_; }
    bool cursorShown() const { return cursorShown_; }

    // Called by the owner when the view becomes or stops being its current view.
    virtual void selectedChanged(bool /*now*/) {}
    // Called after the owner's size changed (to re-centre, for example).
    virtual void ownerResized();
    // Views that want a shadow get one drawn by their owner.
    virtual bool hasShadow() const { return false; }

  private:
    friend class Group;
    Rect bounds_;
    Group* owner_ = nullptr;
    bool visible_ = true;
    bool disabledFlag_ = false;
    Point cursor_;
    bool cursorShown_ = false;
};

} // namespace luma::ui
