// A driver connects the toolkit to a screen and to the user's keys and mouse.
#pragma once

#include "ui/event.h"
#include "ui/screen_buffer.h"

namespace luma::ui {

// Driver-level event kind: the screen changed its size (see Driver::size()).
inline constexpr std::uint16_t EV_RESIZE = 0x8000;

class Driver {
  public:
    virtual ~Driver() = default;
    // Columns and rows of the screen.
    virtual Point size() const = 0;
    // Shows the painted screen.
    virtual void flush(const ScreenBuffer& screen) = 0;
    // Waits for the next key, mouse or resize event. False when no event can
    // ever come again (a script that has run out, a terminal that is gone).
    virtual bool waitEvent(Event& ev) = 0;
};

} // namespace luma::ui
