// A window: a group with a frame, an optional title and a shadow. Windows
// here have no frame icons: they are not moved, resized, zoomed or closed
// from the frame. Tab and Shift+Tab move the focus among its controls.
#pragma once

#include "ui/group.h"

#include <string>

namespace luma::ui {

class Window : public Group {
  public:
    Window(const Rect& bounds, std::string title);

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    // Frame, title and the interior background.
    void draw(Canvas& canvas) override;
    void handleEvent(Event& ev) override;
    bool hasShadow() const override { return true; }

    // Removes the window from its owner and releases it after this event.
    void close();

  protected:
    virtual std::uint8_t interiorAttr() const;

  private:
    std::string title_;
};

} // namespace luma::ui
