// Arrow-key moves over a grid of cells that wraps around as a whole: Left and
// Right step through reading order (row by row), Up and Down through column
// order (column by column), each from the last cell on to the first. The
// colour picker's grid and the extensions editor's entries both move so.
#pragma once

#include <cstdint>
#include <optional>

namespace luma::setup {

enum class GridMove { left, right, up, down };

struct WrappingGrid {
    int rows;
    int cols;

    constexpr int Count() const { return rows * cols; }
    // The cell a move takes `cell` to; cells are numbered 0 to Count() - 1
    // in reading order.
    constexpr int Moved(int cell, GridMove move) const {
        switch (move) {
        case GridMove::left: return Wrap(cell - 1);
        case GridMove::right: return Wrap(cell + 1);
        case GridMove::up: return FromColumnOrder(Wrap(ColumnOrder(cell) - 1));
        case GridMove::down: return FromColumnOrder(Wrap(ColumnOrder(cell) + 1));
        }
        return cell;
    }

  private:
    constexpr int Wrap(int index) const { return (index + Count()) % Count(); }
    // The cell's number when the cells are counted column by column.
    constexpr int ColumnOrder(int cell) const { return (cell % cols) * rows + cell / cols; }
    constexpr int FromColumnOrder(int index) const { return (index % rows) * cols + index / rows; }
};

// The move an arrow key asks for (the WordStar Ctrl keys too); none for any
// other key.
std::optional<GridMove> ArrowMove(std::uint16_t keyCode);

} // namespace luma::setup
