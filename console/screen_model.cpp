#include "console/screen_model.h"

#include <algorithm>
#include <cstring>

namespace luma::console {

ScreenModel::ScreenModel(int rows)
    : rows_(std::max(rows, 1)), row_(rows_ - 1),
      cells_(static_cast<std::size_t>(rows_ * SCREEN_COLUMNS)) {}

bool ScreenModel::LineFeed() {
    if (row_ + 1 < rows_) {
        ++row_;
        return false;
    }
    // Up one line; the new bottom line is blank in the current attribute.
    std::memmove(cells_.data(), cells_.data() + SCREEN_COLUMNS,
                 sizeof(Cell) * static_cast<std::size_t>((rows_ - 1) * SCREEN_COLUMNS));
    std::fill(cells_.end() - SCREEN_COLUMNS, cells_.end(), Cell{' ', attribute_});
    return true;
}

void ScreenModel::MoveTo(int column, int row) {
    column_ = std::clamp(column, 0, SCREEN_COLUMNS - 1);
    row_ = std::clamp(row, 0, rows_ - 1);
}

void ScreenModel::Clear() {
    Fill(attribute_);
    row_ = 0;
    column_ = 0;
}

void ScreenModel::Fill(Attribute a) {
    std::fill(cells_.begin(), cells_.end(), Cell{' ', a});
}

void ScreenModel::ScrollUp(int lines, Attribute fill) {
    lines = std::clamp(lines, 0, rows_);
    auto shift = static_cast<std::ptrdiff_t>(lines * SCREEN_COLUMNS);
    std::move(cells_.begin() + shift, cells_.end(), cells_.begin());
    std::fill(cells_.end() - shift, cells_.end(), Cell{' ', fill});
}

void ScreenModel::ReadRows(int first, int count, std::span<Cell> out) const {
    first = std::clamp(first, 0, rows_);
    count = std::clamp(count, 0, rows_ - first);
    std::size_t n = std::min(out.size(), static_cast<std::size_t>(count * SCREEN_COLUMNS));
    std::copy_n(cells_.begin() + first * SCREEN_COLUMNS, n, out.begin());
}

void ScreenModel::WriteRows(int first, int count, std::span<const Cell> in) {
    first = std::clamp(first, 0, rows_);
    count = std::clamp(count, 0, rows_ - first);
    std::size_t n = std::min(in.size(), static_cast<std::size_t>(count * SCREEN_COLUMNS));
    std::copy_n(in.begin(), n, cells_.begin() + first * SCREEN_COLUMNS);
}

std::string ScreenModel::RowText(int row) const {
    std::string text(SCREEN_COLUMNS, ' ');
    for (int c = 0; c < SCREEN_COLUMNS; ++c)
        text[static_cast<std::size_t>(c)] = static_cast<char>(At(c, row).ch);
    return text;
}

} // namespace luma::console
