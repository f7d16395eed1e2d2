/*
 * Draws a title row by laying its text out again at every draw, and builds the two texts, each led
 * by the centring mark.
 */
#include "setup/title_line.h"

#include "common/version.h"
#include "setup/title_layout.h"

namespace luma::setup {

TitleLine::TitleLine(const ui::Rect& bounds, std::string text, std::uint8_t normal,
                     std::uint8_t highlight)
    : View(bounds), text_(std::move(text)), normal_(normal), highlight_(highlight) {
    if (text_.size() > 255) text_.resize(255);
}

void TitleLine::draw(ui::Canvas& canvas) {
    LayoutTitle(text_, width(), normal_, highlight_).Draw(canvas, 0, 0);
}

std::string FirstTitleText() {
    // The mark becomes a one-character string first, so that + joins strings.
    return std::string(1, CENTRE_MARK) + " Lumalister Version ~" LUMA_VERSION_TEXT "~";
}

std::string SecondTitleText() {
    return std::string(1, CENTRE_MARK) +
           " Made by the Lumalister Project ~\xFE~ Free to use and to share";
}

} // namespace luma::setup
