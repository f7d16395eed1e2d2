// A dialog: a grey window that ends a modal run on the commands OK, Cancel,
// Yes and No (10 to 13), and presses its default button on Enter.
#pragma once

#include "ui/window.h"

namespace luma::ui {

class Button;

class Dialog : public Window {
  public:
    Dialog(const Rect& bounds, std::string title);

    void handleEvent(Event& ev) override;

    // True while the dialog runs modally (Application::execView).
    bool modal() const { return modal_; }

    // The button Enter presses: the focused button, else the enabled button
    // made with the default flag, else none.
    Button* defaultButton() const;

  private:
    friend class Application;
    bool modal_ = false;
};

} // namespace luma::ui
