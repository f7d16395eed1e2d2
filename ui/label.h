// The caption of a control: shown bright while the control has the focus,
// and a click on it focuses the control.
#pragma once

#include "ui/view.h"

#include <string>

namespace luma::ui {

class Label : public View {
  public:
    Label(const Rect& bounds, std::string text, View* link);

    View* link() const { return link_; }
    const std::string& text() const { return text_; }
    void draw(Canvas& canvas) override;
    void handleEvent(Event& ev) override;

  private:
    std::string text_;
    View* link_;
};

} // namespace luma::ui
