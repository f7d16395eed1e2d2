/*
 * Writes characters and colours into the shared ScreenBuffer on behalf of one view. Writes shift
 * the view's coordinates by origin_ and are then limited to clip_. Nested parts come from sub,
 * whose clip can only shrink, so a part cannot draw outside the canvas it was taken from.
 */
#include "ui/canvas.h"

#include "ui/palette.h"

namespace luma::ui {

// Cutting the clip to the screen here lets the drawing methods index screen_ with no further
// bounds test.
Canvas::Canvas(ScreenBuffer& screen, Point origin, Rect clip)
    : screen_(screen), origin_(origin), clip_(clip.intersect(screen.extent())) {}

void Canvas::put(int x, int y, std::uint8_t ch, std::uint8_t attr) {
    Point p = origin_ + Point{x, y};
    if (!clip_.contains(p)) return;
    screen_.at(p.x, p.y) = Cell{ch, attr};
}

const Cell* Canvas::cell(int x, int y) const {
    Point p = origin_ + Point{x, y};
    if (!clip_.contains(p)) return nullptr;
    return &screen_.at(p.x, p.y);
}

void Canvas::fill(const Rect& r, std::uint8_t ch, std::uint8_t attr) {
    Rect area = r.moved(origin_.x, origin_.y).intersect(clip_);
    for (int y = area.a.y; y < area.b.y; ++y)
        for (int x = area.a.x; x < area.b.x; ++x) screen_.at(x, y) = Cell{ch, attr};
}

int Canvas::text(int x, int y, std::string_view text, std::uint8_t attr) {
    for (char c : text) put(x++, y, static_cast<std::uint8_t>(c), attr);
    return x;
}

int Canvas::markup(int x, int y, std::string_view text, std::uint8_t normal,
                   std::uint8_t highlight) {
    bool high = false;
    for (char c : text) {
        if (c == '~') {
            high = !high;
            continue;
        }
        put(x++, y, static_cast<std::uint8_t>(c), high ? highlight : normal);
    }
    return x;
}

void Canvas::shade(const Rect& r) {
    Rect area = r.moved(origin_.x, origin_.y).intersect(clip_);
    for (int y = area.a.y; y < area.b.y; ++y)
        for (int x = area.a.x; x < area.b.x; ++x) screen_.at(x, y).attr = palette::SHADOW;
}

// The origin comes from the uncut rectangle, so column 0 of a part that begins left of the clip
// stays hidden instead of sliding into view.
Canvas Canvas::sub(const Rect& r) const {
    Rect area = r.moved(origin_.x, origin_.y);
    return Canvas(screen_, area.a, area.intersect(clip_));
}

int MarkupWidth(std::string_view text) {
    int n = 0;
    for (char c : text)
        if (c != '~') ++n;
    return n;
}

} // namespace luma::ui
