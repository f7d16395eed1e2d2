// The model of the lister's 80-column text screen: every character the
// lister writes to the screen goes into it, so that whole screens can be read
// back (page capture) and written back (review).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/cell.h"

namespace luma::console {

class ScreenModel {
  public:
    // A screen of `rows` rows (at least 1) and 80 columns, blank in 0x07,
    // the cursor on the last row, column 0.
    explicit ScreenModel(int rows = 25);

    int Rows() const { return rows_; }
    // 0-based cursor position.
    int Row() const { return row_; }
    int Column() const { return column_; }

    Attribute CurrentAttribute() const { return attribute_; }
    void SetAttribute(Attribute a) { attribute_ = a; }

    // Writes one character at the cursor in the current attribute and moves
    // the cursor on. Past column 80 the cursor goes to column 0 of the next
    // line, scrolling when it was on the last row. Returns true when it
    // wrapped like that.
    bool Put(std::uint8_t ch) {
        cells_[static_cast<std::size_t>(row_ * SCREEN_COLUMNS + column_)] = Cell{ch, attribute_};
        if (++column_ < SCREEN_COLUMNS) return false;
        column_ = 0;
        LineFeed();
        return true;
    }
    // Room left on the cursor's line.
    int ColumnsLeft() const { return SCREEN_COLUMNS - column_; }
    // Writes n characters that fit on the cursor's line (n <= ColumnsLeft());
    // the same as n calls of Put.
    bool PutRun(const std::uint8_t* text, int n) {
        Cell* cell = &cells_[static_cast<std::size_t>(row_ * SCREEN_COLUMNS + column_)];
        for (int i = 0; i < n; ++i) cell[i] = Cell{text[i], attribute_};
        column_ += n;
        if (column_ < SCREEN_COLUMNS) return false;
        column_ = 0;
        LineFeed();
        return true;
    }
    void CarriageReturn() { column_ = 0; }
    // Down one row; on the last row the screen scrolls up one line and the
    // line scrolling in is blank in the current attribute. Returns true when
    // it scrolled.
    bool LineFeed();
    void Backspace() {
        if (column_ > 0) --column_;
    }
    // 0-based; clamped to the screen.
    void MoveTo(int column, int row);
    // The whole screen blank in the current attribute, cursor top left.
    void Clear();
    // Every cell blank in `a` (the start-up state; cursor kept).
    void Fill(Attribute a);
    // Moves every row up by `lines`; the rows freed at the bottom are blank
    // in `fill`. The cursor stays.
    void ScrollUp(int lines, Attribute fill);

    const Cell& At(int column, int row) const {
        return cells_[static_cast<std::size_t>(row * SCREEN_COLUMNS + column)];
    }
    // Rows [first, first + count) as count * 80 cells, in screen order.
    void ReadRows(int first, int count, std::span<Cell> out) const;
    void WriteRows(int first, int count, std::span<const Cell> in);
    // The characters of one row (code page 437 bytes), for tests and checks.
    std::string RowText(int row) const;

  private:
    int rows_;
    int row_;
    int column_ = 0;
    Attribute attribute_ = START_ATTRIBUTE;
    std::vector<Cell> cells_;
};

} // namespace luma::console
