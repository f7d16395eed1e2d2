// The screen as the toolkit paints it: a grid of code page 437 characters,
// each with the colour attribute it is shown in, plus the cursor.
#pragma once

#include "console/cell.h"
#include "ui/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace luma::ui {

// A character byte and its attribute, as screen memory holds them.
using Cell = console::Cell;

class ScreenBuffer {
  public:
    ScreenBuffer(int width = 80, int height = 25) { resize(width, height); }

    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    Rect extent() const { return {0, 0, width_, height_}; }

    Cell& at(int x, int y) { return cells_[static_cast<std::size_t>(y * width_ + x)]; }
    const Cell& at(int x, int y) const { return cells_[static_cast<std::size_t>(y * width_ + x)]; }
    // The characters of row y from column x, `count` of them (to the row's end when negative).
    std::string text(int x, int y, int count = -1) const;

    // Where the cursor stands, when it is shown at all.
    bool cursorVisible = false;
    Point cursor;

    bool operator==(const ScreenBuffer&) const = default;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Cell> cells_;
};

} // namespace luma::ui
