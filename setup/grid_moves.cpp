/*
 * Converts between a colour value and its grid cell and builds a row for drawing: the low four
 * bits and blink choose the cell, the other three bits the row.
 */
#include "setup/grid_moves.h"

namespace luma::setup {

std::uint8_t GridCellAttribute(int row, int cell) {
    const int blink = cell >= 16 ? 0x80 : 0;
    // Row 1, cell 17 gives 0x80 | 0x10 | 0x01 = 0x91, which GridRowOf and GridCellOf take back to
    // 1 and 17.
    return static_cast<std::uint8_t>(blink | (row << 4) | (cell & 0x0F));
}

int GridRowOf(std::uint8_t value) {
    return (value >> 4) & 0x07;
}
int GridCellOf(std::uint8_t value) {
    return (value & 0x0F) + (value & 0x80 ? 16 : 0);
}

std::uint8_t GridMoved(std::uint8_t value, GridMove move) {
    const int cell =
        COLOR_GRID.Moved(GridRowOf(value) * GRID_CELLS_PER_ROW + GridCellOf(value), move);
    return GridCellAttribute(cell / GRID_CELLS_PER_ROW, cell % GRID_CELLS_PER_ROW);
}

std::uint8_t GridValueAt(int x, int y) {
    // Column 64 lies past the last cell and gives the value one further on.
    const int value = 16 * y + x / 2 + (x >= 32 ? 112 : 0);
    // At column 64 of row 7 the sum is 256, which wraps to 0.
    return static_cast<std::uint8_t>(value & 0xFF);
}

AttrLine GridLine(int row, std::uint8_t value) {
    constexpr std::uint8_t BLOCK = 254, MARK_LEFT = 16, MARK_RIGHT = 17;
    AttrLine line(GRID_WIDTH, 0);
    for (int c = 0; c < GRID_CELLS_PER_ROW; ++c) {
        const std::uint8_t a = GridCellAttribute(row, c);
        line.Put(static_cast<std::size_t>(2 * c), ' ', a);
        line.Put(static_cast<std::size_t>(2 * c + 1), BLOCK, a);
    }
    // Column 64 is where the right mark of cell 31 goes.
    line.Put(GRID_WIDTH - 1, ' ', GridCellAttribute(row, GRID_CELLS_PER_ROW - 1));
    if (GridRowOf(value) == row) {
        const auto c = static_cast<std::size_t>(GridCellOf(value));
        const auto mark = static_cast<std::uint8_t>(16 * row + 15);
        // Put after the cells, since the right mark replaces the next cell's space: cell 17 is
        // marked at columns 34 and 36.
        line.Put(2 * c, MARK_LEFT, mark);
        line.Put(2 * c + 2, MARK_RIGHT, mark);
    }
    return line;
}

} // namespace luma::setup
