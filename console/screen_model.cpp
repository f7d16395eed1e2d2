/*
 * Keeps the screen's cells in one vector used as a ring of rows: top_ names the stored row shown
 * first, so a scroll turns the ring and blanks the freed rows instead of moving text. The inline
 * Put methods in the header store at rowStart_ + column_, so code that changes row_, top_ or
 * rowLength_ has to call TrackCursorRow before the next character is written. SetRowLength and
 * Resize lay the rows out afresh, while ReadRows and WriteRows copy in screen order.
 */
#include "console/screen_model.h"

#include <algorithm>

namespace luma::console {

ScreenModel::ScreenModel(int rows)
    : rows_(std::max(rows, 1)), row_(rows_ - 1),
      cells_(static_cast<std::size_t>(rows_ * SCREEN_COLUMNS)) {
    TrackCursorRow();
}

void ScreenModel::Renew(int rows) {
    if (std::max(rows, 1) != rows_) {
        *this = ScreenModel(rows);
        return;
    }
    width_ = SCREEN_COLUMNS;
    keepCells_ = true;
    if (rowLength_ != SCREEN_COLUMNS) {
        rowLength_ = SCREEN_COLUMNS;
        cells_.assign(static_cast<std::size_t>(rows_ * SCREEN_COLUMNS), Cell{});
    }
    row_ = rows_ - 1;
    column_ = 0;
    top_ = 0;
    attribute_ = START_ATTRIBUTE;
    FillWith(cells_.data(), cells_.size(), Cell{});
    TrackCursorRow();
}

bool ScreenModel::LineFeed() {
    // WrapIfPending sets column_ to 0 before it calls here, so only a bare line feed meets a
    // waiting wrap, and ends it.
    if (column_ == width_) column_ = width_ - 1;
    if (row_ + 1 < rows_) {
        ++row_;
        TrackCursorRow();
        return false;
    }
    // Up one line; the new bottom line is blank in the current attribute.
    top_ = top_ + 1 == rows_ ? 0 : top_ + 1;
    // The cursor's row number stays, but its storage moves: with 25 rows and top_ going from 0 to
    // 1, row 24 becomes stored row 0, the old top line, which BlankRow then overwrites.
    TrackCursorRow();
    BlankRow(rows_ - 1, attribute_);
    return true;
}

void ScreenModel::SetRowLength(int cells) {
    cells = std::clamp(cells, SCREEN_COLUMNS, MAX_ROW_CELLS);
    if (cells == rowLength_) return;
    std::vector<Cell> relaid(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cells));
    const int kept = std::min(cells, rowLength_);
    // RowCells still reads by the old top_ and rowLength_, so both may change only after this
    // loop.
    for (int r = 0; r < rows_; ++r) {
        const Cell* from = RowCells(r);
        std::copy(from, from + kept, relaid.begin() + static_cast<std::ptrdiff_t>(r) * cells);
    }
    cells_ = std::move(relaid);
    rowLength_ = cells;
    top_ = 0;
    width_ = std::min(width_, rowLength_);
    column_ = std::min(column_, width_);
    TrackCursorRow();
}

void ScreenModel::MoveTo(int column, int row) {
    column_ = std::clamp(column, 0, width_ - 1);
    row_ = std::clamp(row, 0, rows_ - 1);
    TrackCursorRow();
}

void ScreenModel::Clear() {
    Fill(attribute_);
    row_ = 0;
    column_ = 0;
    TrackCursorRow();
}

void ScreenModel::Fill(Attribute a) {
    if (keepCells_) FillWith(cells_.data(), cells_.size(), Cell{' ', a});
}

void ScreenModel::Resize(int rows, int cursorRow) {
    rows = std::max(rows, 1);
    cursorRow = std::clamp(cursorRow, 0, rows - 1);
    ScreenModel resized(rows);
    resized.SetRowLength(rowLength_);
    // With the cursor on row 20 and cursorRow 10, kept is 10 and rows 10 to 20 land on 0 to 10;
    // rows below the cursor are dropped.
    const int kept = std::min(cursorRow, row_);
    for (int r = 0; r <= kept; ++r) {
        const Cell* from = RowCells(row_ - kept + r);
        std::copy(from, from + rowLength_, resized.RowCells(cursorRow - kept + r));
    }
    resized.width_ = width_;
    resized.column_ = column_;
    resized.row_ = cursorRow;
    resized.attribute_ = attribute_;
    resized.TrackCursorRow();
    *this = std::move(resized);
}

void ScreenModel::ScrollUp(int lines, Attribute fill) {
    lines = std::clamp(lines, 0, rows_);
    // When lines equals rows_, Stored wraps back to the same top_ and the loop below blanks every
    // row.
    top_ = static_cast<int>(Stored(lines));
    TrackCursorRow();
    for (int r = rows_ - lines; r < rows_; ++r) BlankRow(r, fill);
}

void ScreenModel::ReadRows(int first, int count, std::span<Cell> out) const {
    first = std::clamp(first, 0, rows_);
    count = std::clamp(count, 0, rows_ - first);
    const auto length = static_cast<std::size_t>(rowLength_);
    // A span that ends inside a row gets only that row's first cells.
    std::size_t n = std::min(out.size(), static_cast<std::size_t>(count) * length);
    for (std::size_t done = 0; done < n; done += length) {
        const Cell* row = RowCells(first + static_cast<int>(done / length));
        std::copy_n(row, std::min(length, n - done),
                    out.begin() + static_cast<std::ptrdiff_t>(done));
    }
}

void ScreenModel::WriteRows(int first, int count, std::span<const Cell> in) {
    first = std::clamp(first, 0, rows_);
    count = std::clamp(count, 0, rows_ - first);
    const auto length = static_cast<std::size_t>(rowLength_);
    std::size_t n = std::min(in.size(), static_cast<std::size_t>(count) * length);
    for (std::size_t done = 0; done < n; done += length) {
        Cell* row = RowCells(first + static_cast<int>(done / length));
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(done), std::min(length, n - done),
                    row);
    }
}

std::string ScreenModel::RowText(int row) const {
    std::string text(static_cast<std::size_t>(rowLength_), ' ');
    for (int c = 0; c < rowLength_; ++c) {
        const Cell& cell = At(c, row);
        text[static_cast<std::size_t>(c)] = cell.IsCp437() ? static_cast<char>(cell.ch) : '?';
    }
    return text;
}

} // namespace luma::console
