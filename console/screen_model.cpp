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
    row_ = rows_ - 1;
    column_ = 0;
    top_ = 0;
    attribute_ = START_ATTRIBUTE;
    std::fill(cells_.begin(), cells_.end(), Cell{});
    TrackCursorRow();
}

bool ScreenModel::LineFeed() {
    if (column_ == width_) column_ = width_ - 1;
    if (row_ + 1 < rows_) {
        ++row_;
        TrackCursorRow();
        return false;
    }
    // Up one line; the new bottom line is blank in the current attribute.
    top_ = top_ + 1 == rows_ ? 0 : top_ + 1;
    TrackCursorRow();
    BlankRow(rows_ - 1, attribute_);
    return true;
}

void ScreenModel::BlankRow(int row, Attribute a) {
    Cell* cells = RowCells(row);
    std::fill(cells, cells + SCREEN_COLUMNS, Cell{' ', a});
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
    std::fill(cells_.begin(), cells_.end(), Cell{' ', a});
}

void ScreenModel::Resize(int rows, int cursorRow) {
    rows = std::max(rows, 1);
    cursorRow = std::clamp(cursorRow, 0, rows - 1);
    ScreenModel resized(rows);
    const int kept = std::min(cursorRow, row_);
    for (int r = 0; r <= kept; ++r) {
        const Cell* from = RowCells(row_ - kept + r);
        std::copy(from, from + SCREEN_COLUMNS, resized.RowCells(cursorRow - kept + r));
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
    top_ = static_cast<int>(Stored(lines));
    TrackCursorRow();
    for (int r = rows_ - lines; r < rows_; ++r) BlankRow(r, fill);
}

void ScreenModel::ReadRows(int first, int count, std::span<Cell> out) const {
    first = std::clamp(first, 0, rows_);
    count = std::clamp(count, 0, rows_ - first);
    std::size_t n = std::min(out.size(), static_cast<std::size_t>(count * SCREEN_COLUMNS));
    for (std::size_t done = 0; done < n; done += SCREEN_COLUMNS) {
        const Cell* row = RowCells(first + static_cast<int>(done / SCREEN_COLUMNS));
        std::copy_n(row, std::min<std::size_t>(SCREEN_COLUMNS, n - done), out.begin() + done);
    }
}

void ScreenModel::WriteRows(int first, int count, std::span<const Cell> in) {
    first = std::clamp(first, 0, rows_);
    count = std::clamp(count, 0, rows_ - first);
    std::size_t n = std::min(in.size(), static_cast<std::size_t>(count * SCREEN_COLUMNS));
    for (std::size_t done = 0; done < n; done += SCREEN_COLUMNS) {
        Cell* row = RowCells(first + static_cast<int>(done / SCREEN_COLUMNS));
        std::copy_n(in.begin() + done, std::min<std::size_t>(SCREEN_COLUMNS, n - done), row);
    }
}

std::string ScreenModel::RowText(int row) const {
    std::string text(SCREEN_COLUMNS, ' ');
    for (int c = 0; c < SCREEN_COLUMNS; ++c)
        text[static_cast<std::size_t>(c)] = static_cast<char>(At(c, row).ch);
    return text;
}

} // namespace luma::console
