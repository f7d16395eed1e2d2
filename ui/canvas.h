// What a view draws on: its own part of the screen buffer. Coordinates are
// the view's own (0, 0 is its top-left cell); whatever falls outside the
// clip rectangle is dropped. Attributes go to the cells as they are given.
#pragma once

#include "ui/geometry.h"
#include "ui/screen_buffer.h"

#include <cstdint>
#include <string_view>

namespace luma::ui {

class Canvas {
  public:
    // origin and clip are screen positions.
    Canvas(ScreenBuffer& screen, Point origin, Rect clip);

    void put(int x, int y, std::uint8_t ch, std::uint8_t attr);
    void fill(const Rect& r, std::uint8_t ch, std::uint8_t attr);
    // Writes the bytes of `text`, returns the column after the last one.
    int text(int x, int y, std::string_view text, std::uint8_t attr);
    // "~" markup: characters between a "~" and the next "~" in `highlight`,
    // the tildes themselves not shown. Returns the column after the text.
    int markup(int x, int y, std::string_view text, std::uint8_t normal, std::uint8_t highlight);
    // Dims the cells of r for a shadow: the character stays, the attribute
    // becomes dark grey on black.
    void shade(const Rect& r);
    const Cell* cell(int x, int y) const; // nullptr when clipped away

    // A canvas for the part r (in this canvas's coordinates), clipped to both.
    Canvas sub(const Rect& r) const;
    Point origin() const { return origin_; }
    Rect clip() const { return clip_; }
    ScreenBuffer& screen() const { return screen_; }

  private:
    ScreenBuffer& screen_;
    Point origin_;
    Rect clip_;
};

// The number of cells a "~"-marked text takes.
int MarkupWidth(std::string_view text);

} // namespace luma::ui
