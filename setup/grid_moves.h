// The colour grid's geometry and moves: 8 rows of 32 cells, the left half the
// attributes without blink, the right half the same with blink. Kept apart from
// the view so the rules can be checked on their own.
#pragma once

#include <cstdint>

#include "setup/attr_line.h"
#include "setup/wrapping_grid.h"

namespace luma::setup {

inline constexpr int GRID_ROWS = 8;
inline constexpr int GRID_CELLS_PER_ROW = 32;
inline constexpr int GRID_WIDTH = 65; // two columns a cell, one trailing column
inline constexpr WrappingGrid COLOR_GRID{GRID_ROWS, GRID_CELLS_PER_ROW};

// The attribute shown in cell (row, cell).
std::uint8_t GridCellAttribute(int row, int cell);
// Row and cell of an attribute.
int GridRowOf(std::uint8_t value);
int GridCellOf(std::uint8_t value);

// The value a move over the grid's cells takes `value` to.
std::uint8_t GridMoved(std::uint8_t value, GridMove move);

// The value picked by the mouse at (x, y) relative to the grid.
std::uint8_t GridValueAt(int x, int y);

// Row `row` of the grid as drawn, with `value` marked when it lies in that row.
AttrLine GridLine(int row, std::uint8_t value);

} // namespace luma::setup
