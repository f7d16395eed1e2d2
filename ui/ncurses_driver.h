// The terminal driver: ncurses on /dev/tty, so that redirected standard
// streams do not matter. Keys arrive as BIOS key codes, the mouse as
// presses, moves while held and releases; colours are the 16 text colours
// on 8 backgrounds with blink; code page 437 characters are shown as their
// Unicode glyphs. The terminal is restored on every way out, signals included,
// by the terminal guard (console/terminal_guard.h), whose flags for a
// continue and a new window size the driver turns into a resize event.
#pragma once

#include "ui/driver.h"

#include <memory>
#include <string>

namespace luma::ui {

class NcursesDriver : public Driver {
  public:
    // nullptr, with the reason in *error, when there is no usable terminal.
    [[nodiscard]] static std::unique_ptr<NcursesDriver> open(std::string* error);
    ~NcursesDriver() override;

    Point size() const override;
    void flush(const ScreenBuffer& screen) override;
    bool waitEvent(Event& ev) override;

  private:
    NcursesDriver() = default;
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace luma::ui
