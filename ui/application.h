// The application: the whole screen, with the empty menu bar on row 0, the
// desktop in between and the status line on the last row. It owns the
// event loop, the modal runs, the set of enabled commands and the screen.
#pragma once

#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/driver.h"
#include "ui/group.h"
#include "ui/status_line.h"

#include <bitset>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace luma::ui {

class Application : public Group {
  public:
    // One application at a time; the driver must outlive it.
    Application(Driver& driver, std::vector<StatusDef> hints = {});
    ~Application() override;

    static Application* instance();

    Desktop* desktop() const { return desktop_; }
    StatusLine* statusLine() const { return statusLine_; }
    MenuBar* menuBar() const { return menuBar_; }
    Driver& driver() const { return driver_; }
    const ScreenBuffer& screen() const { return screen_; }

    // The event loop, until the quit command (or until no input can come).
    void run();
    // Next event: queued ones first; otherwise repaints the screen and waits
    // for the driver. Key events pass through the status line's hints.
    void getEvent(Event& ev);
    void putEvent(const Event& ev);
    // Runs a view already inserted in the desktop (or the application)
    // modally until it calls endModal; returns the ending command, CM_CANCEL
    // when input runs out.
    std::uint16_t execView(View* view);
    void endModal(std::uint16_t command);
    // True once the driver said no more input can come.
    bool inputGone() const { return inputGone_; }
    // Ends the program's event loop from wherever it is: every modal run
    // ends at once, the inner ones as cancelled, and no new one starts.
    void quit() { quitting_ = true; }
    bool quitting() const { return quitting_; }
    View* modalView() const { return modal_.empty() ? nullptr : modal_.back().view; }

    // Sets the data record (when given), runs the dialog modally on the
    // desktop, reads the record back unless the run ended with cancel,
    // destroys the dialog and returns the ending command.
    std::uint16_t executeDialog(std::unique_ptr<Dialog> dialog, void* data);
    // Inserts a window into the desktop without a modal run; it takes the focus.
    Window* insertWindow(std::unique_ptr<Window> window);

    bool commandEnabled(std::uint16_t command) const { return !disabled_[command]; }
    void enableCommand(std::uint16_t command) { setCommand(command, true); }
    void disableCommand(std::uint16_t command) { setCommand(command, false); }

    // The help context of the focused view (0 passing to the owner's).
    std::uint16_t currentHelpCtx();

    void handleEvent(Event& ev) override;
    // Sees every key before any view or the status line does (the
    // program's own keys, whatever has the focus); clears the event when it
    // takes the key.
    virtual void previewKey(Event& ev) { (void)ev; }
    // Called before every wait for input: status line, pending broadcasts.
    virtual void idle();
    // Paints the whole screen and hands it to the driver.
    void redraw();
    // Follows a new screen size: the menu bar, desktop and status line are
    // laid out again and centred windows re-centred.
    virtual void resize(Point size);

    // Below this size the screen shows only a one-line notice (cut to the
    // width) and keys and mouse events are ignored, so that nothing acts
    // that cannot be seen; drawing comes back once the screen is big enough.
    void setMinimumSize(Point size, std::string notice);
    bool tooSmall() const;

    // Views waiting to be released (Group::destroy).
    void retire(std::unique_ptr<View> view);
    // The view that receives mouse moves and the release after a press it handled.
    void releaseMouse(const View* view);
    const View* mouseOwner() const { return mouseOwner_; }

  private:
    struct ModalRun {
        View* view;
        std::uint16_t endCommand;
        bool ended;
    };
    void route(Event& ev);
    void setCommand(std::uint16_t command, bool enable);

    Driver& driver_;
    ScreenBuffer screen_;
    Desktop* desktop_ = nullptr;
    MenuBar* menuBar_ = nullptr;
    StatusLine* statusLine_ = nullptr;
    std::deque<Event> queue_;
    std::vector<ModalRun> modal_;
    std::vector<std::unique_ptr<View>> retired_;
    std::bitset<65536> disabled_;
    bool commandSetChanged_ = false;
    bool inputGone_ = false;
    bool quitting_ = false;
    View* mouseOwner_ = nullptr;
    Point minimumSize_{0, 0};
    std::string smallNotice_;
};

} // namespace luma::ui
