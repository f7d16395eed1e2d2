// A push button that issues its command when pressed: by Space or Enter
// while focused, or by a mouse click (press and release on it). While its
// command is disabled it is shown greyed and can be neither focused nor
// pressed. A focused button is the dialog's default button.
#pragma once

#include "ui/view.h"

#include <string>

namespace luma::ui {

inline constexpr std::uint16_t BF_NORMAL = 0x00;
inline constexpr std::uint16_t BF_DEFAULT = 0x01;   // pressed by Enter anywhere in the dialog
inline constexpr std::uint16_t BF_BROADCAST = 0x04; // sends its command as a broadcast

class Button : public View {
  public:
    Button(const Rect& bounds, std::string title, std::uint16_t command,
           std::uint16_t flags = BF_NORMAL);

    const std::string& title() const { return title_; }
    std::uint16_t command() const { return command_; }
    std::uint16_t flags() const { return flags_; }
    // Drawn as the default: focused, or the default-flag button while no
    // other button has the focus.
    bool showsAsDefault() const;

    bool disabled() const override;
    void draw(Canvas& canvas) override;
    void handleEvent(Event& ev) override;
    // Issues the command (nothing while it is disabled or not on the screen).
    virtual void press();

  private:
    std::string title_;
    std::uint16_t command_;
    std::uint16_t flags_;
    bool held_ = false; // mouse down on the button, not yet released
};

} // namespace luma::ui
