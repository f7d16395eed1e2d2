// The colour grid's geometry and moves: 8 rows of 32 cells, the left half the
// attributes without blink, the right half the same with blink. Kept apart from
// the view so the rules can be checked on their own.
#pragma once

#include <cstdint>

#include "setup/attr_line.h"

namespace luma::setup {

inline constexpr int GRID_ROWS = 8;
inline constexpr int GRID_CELLS_PER_ROW = 32;
inline constexpr int GRID_WIDTH = 65; // two columns a cell, one trailing column

// The attribute shown in cell (row, cell).
std::uint8_t GridCellAttribute(int row, int cell);
// Row and cell of an attribute.
int GridRowOf(std::uint8_t value);
int GridCellOf(std::uint8_t value);

// Left and Right step through reading order (row by row), Up and Down through
// column order (column by column); each wraps from the last cell to the first.
std::uint8_t GridLeft(std::uint8_t value);
std::uint8_t GridRight(std::uint8_t value);
std::uint8_t GridUp(std::uint8_t value);
std::uint8_t GridDown(std::uint8_t value);

// The value picked by the mouse at (x, y) relative to the grid.
std::uint8_t GridValueAt(int x, int y);

// Row `row` of the grid as drawn, with `value` marked when it lies in that row.
AttrLine GridLine(int row, std::uint8_t value);

} // namespace luma::setup
