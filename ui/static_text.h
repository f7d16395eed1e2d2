// Fixed text in a dialog. Lines break at "\n" and between words at the
// view's width; a line that begins with character 3 is centred.
#pragma once

#include "ui/view.h"

#include <string>
#include <vector>

namespace luma::ui {

class StaticText : public View {
  public:
    StaticText(const Rect& bounds, std::string text);

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    void draw(Canvas& canvas) override;

  private:
    std::string text_;
};

// The lines a text takes in a given width (pure, for drawing and tests).
std::vector<std::string> WrapText(const std::string& text, int width);

} // namespace luma::ui
