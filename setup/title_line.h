// A one-row title with "~" highlight markup, drawn in two fixed attributes
// rather than the toolkit's colours. It never takes the focus.
#pragma once

#include <cstdint>
#include <string>

#include "ui/view.h"

namespace luma::setup {

class TitleLine : public ui::View {
  public:
    TitleLine(const ui::Rect& bounds, std::string text, std::uint8_t normal,
              std::uint8_t highlight);
    void draw(ui::Canvas& canvas) override;

  private:
    std::string text_; // at most 255 characters, as a counted string holds
    std::uint8_t normal_;
    std::uint8_t highlight_;
};

// Title line 1 and 2 of the setup screen.
std::string FirstTitleText();
std::string SecondTitleText();

} // namespace luma::setup
