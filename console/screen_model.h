// The model of the lister's text screen, 80 columns of cells a row (more for
// a wider screen whose lines take its whole width): every character the
// lister writes to the screen goes into it, so that whole screens can be
// read back (page capture) and written back (review). A narrower terminal
// shows the first Width() columns of each row, and lines wrap there; the
// cells beyond stay blank.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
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
    // The same as a new ScreenModel(rows), in the cells already held when
    // there are as many (new ones would be fresh pages to a new process).
    void Renew(int rows);

    int Rows() const { return rows_; }
    // Off: only the cursor and the attribute are followed, and the cells are
    // left as they are (output nobody can read back, plain text into a pipe,
    // costs no cell stores). Renew turns it on again.
    void KeepCells(bool keep) { keepCells_ = keep; }
    bool KeepsCells() const { return keepCells_; }
    // The columns the terminal shows, 1 to RowLength() (80 unless SetWidth).
    int Width() const { return width_; }
    // Lines wrap after `width` columns from now on (clamped to
    // 1..RowLength()); a cursor beyond them waits for its wrap.
    void SetWidth(int width) {
        width_ = std::clamp(width, 1, rowLength_);
        column_ = std::min(column_, width_);
    }
    // The cells kept per row: 80 unless SetRowLength.
    int RowLength() const { return rowLength_; }
    // Rows of `cells` cells (clamped to 80..MAX_ROW_CELLS) from now on, what
    // the rows hold kept as far as it fits; the width stays within them.
    void SetRowLength(int cells);
    // 0-based cursor position; the column is Width() while a wrap waits.
    int Row() const { return row_; }
    int Column() const { return column_; }

    Attribute CurrentAttribute() const { return attribute_; }
    void SetAttribute(Attribute a) { attribute_ = a; }

    // Writes one character at the cursor in the current attribute and moves
    // the cursor on. After column 80 the cursor waits at the end of the row:
    // the next character goes to column 1 of the next row (scrolling on the
    // last row), while a carriage return stays on the row. So a line of
    // exactly 80 characters and its line end take one row, not two. Returns
    // true when the character first wrapped like that.
    bool Put(std::uint8_t ch) {
        const bool wrapped = WrapIfPending();
        if (keepCells_)
            cells_[rowStart_ + static_cast<std::size_t>(column_)] = Cell{ch, attribute_};
        ++column_;
        return wrapped;
    }
    // True when the cursor waits after the last column for the next character.
    bool WrapPending() const { return column_ == width_; }
    // Room on the line the next character goes to.
    int ColumnsLeft() const { return WrapPending() ? width_ : width_ - column_; }
    // Writes a character that code page 437 lacks, taking `cells` (1, or 2
    // for a wide one that fits on the line) at the cursor, as Put does.
    bool PutCharacter(char32_t cp, int cells) {
        const bool wrapped = WrapIfPending();
        Cell* cell = &cells_[rowStart_ + static_cast<std::size_t>(column_)];
        if (keepCells_) cell[0] = Cell::Unicode(cp, attribute_);
        ++column_;
        if (cells == 2 && column_ < width_) {
            if (keepCells_) cell[1] = Cell{0, attribute_, RIGHT_HALF};
            ++column_;
        }
        return wrapped;
    }
    // Writes n characters that fit on that line (n <= ColumnsLeft()); the
    // same as n calls of Put.
    bool PutRun(const std::uint8_t* text, int n) {
        const bool wrapped = WrapIfPending();
        if (keepCells_)
            FillCells(&cells_[rowStart_ + static_cast<std::size_t>(column_)], text, n, attribute_);
        column_ += n;
        return wrapped;
    }
    // Writes n characters (1 <= n <= ColumnsLeft()), the k-th in attributes[k]:
    // the same as n calls of SetAttribute and Put, the current attribute
    // left as it was.
    bool PutColoredRun(const std::uint8_t* text, const Attribute* attributes, int n) {
        const bool wrapped = WrapIfPending();
        if (keepCells_)
            FillColoredCells(&cells_[rowStart_ + static_cast<std::size_t>(column_)], text,
                             attributes, n);
        column_ += n;
        return wrapped;
    }
    void CarriageReturn() { column_ = 0; }
    // Down one row (a cursor waiting after column 80 stays in column 80); on
    // the last row the screen scrolls up one line and the line scrolling in
    // is blank in the current attribute. Returns true when it scrolled.
    bool LineFeed();
    void Backspace() {
        if (column_ > 0) --column_;
    }
    // The cells from the cursor to the end of its row blank in the current
    // attribute (nothing while a wrap waits: the row is full).
    void EraseToEndOfRow() {
        if (WrapPending() || !keepCells_) return;
        Cell* cell = &cells_[rowStart_ + static_cast<std::size_t>(column_)];
        FillWith(cell, static_cast<std::size_t>(rowLength_ - column_), Cell{' ', attribute_});
    }
    // A waiting wrap is done now: column 1 of the next row.
    bool WrapIfPending() {
        if (!WrapPending()) return false;
        column_ = 0;
        LineFeed();
        return true;
    }
    // 0-based; clamped to the screen.
    void MoveTo(int column, int row);
    // The whole screen blank in the current attribute, cursor top left.
    void Clear();
    // Every cell blank in `a` (the start-up state; cursor kept).
    void Fill(Attribute a);
    // The same screen in a window of `rows` rows whose cursor now stands on
    // `cursorRow` (0-based): the rows from the cursor's up move with it, as
    // many as fit above it, and the rest is blank in 0x07.
    void Resize(int rows, int cursorRow);
    // Moves every row up by `lines`; the rows freed at the bottom are blank
    // in `fill`. The cursor stays.
    void ScrollUp(int lines, Attribute fill);

    const Cell& At(int column, int row) const { return RowCells(row)[column]; }
    // Rows [first, first + count) as count * RowLength() cells, in screen
    // order.
    void ReadRows(int first, int count, std::span<Cell> out) const;
    void WriteRows(int first, int count, std::span<const Cell> in);
    // The characters of one row (code page 437 bytes, "?" for a cell of
    // any other character), for tests and checks.
    std::string RowText(int row) const;

  private:
    // n copies of one cell, four in each 16-byte store, sixteen a step (a
    // row is filled in a few steps).
    static void FillWith(Cell* cell, std::size_t n, Cell value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        using Quad = std::uint32_t __attribute__((vector_size(16)));
        const Quad four = Quad{} + bits;
        std::size_t i = 0;
        for (; i + 16 <= n; i += 16) {
            std::memcpy(static_cast<void*>(cell + i), &four, sizeof four);
            std::memcpy(static_cast<void*>(cell + i + 4), &four, sizeof four);
            std::memcpy(static_cast<void*>(cell + i + 8), &four, sizeof four);
            std::memcpy(static_cast<void*>(cell + i + 12), &four, sizeof four);
        }
        for (; i + 4 <= n; i += 4) std::memcpy(static_cast<void*>(cell + i), &four, sizeof four);
        for (; i < n; ++i) cell[i] = value;
    }
    // Cells of n characters in attribute a; eight or four at a time where
    // the cell layout allows (the last step overlaps the one before).
    static void FillCells(Cell* cell, const std::uint8_t* text, int n, Attribute a) {
#if defined(__GNUC__) && !defined(__clang__)
        if constexpr (std::endian::native == std::endian::little) {
            // Bytes interleaved with the attribute, then each pair with a
            // zero pair: cells of byte, attribute and two zeros, four a
            // 16-byte store (unpack steps that every x86-64 has).
            using Bytes = std::uint8_t __attribute__((vector_size(16)));
            using Pairs = std::uint16_t __attribute__((vector_size(16)));
            const Bytes attrs = Bytes{} + a;
            constexpr Bytes INTERLEAVE = {0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23};
            constexpr Pairs LOW = {0, 8, 1, 9, 2, 10, 3, 11};
            constexpr Pairs HIGH = {4, 12, 5, 13, 6, 14, 7, 15};
            const auto pairs = [&](int i, std::size_t bytes) {
                Bytes t{};
                std::memcpy(&t, text + i, bytes);
                const Bytes interleaved = __builtin_shuffle(t, attrs, INTERLEAVE);
                Pairs p;
                std::memcpy(&p, &interleaved, sizeof p);
                return p;
            };
            if (n >= 8) {
                auto eight = [&](int i) {
                    const Pairs p = pairs(i, 8);
                    const Pairs low = __builtin_shuffle(p, Pairs{}, LOW);
                    const Pairs high = __builtin_shuffle(p, Pairs{}, HIGH);
                    std::memcpy(static_cast<void*>(cell + i), &low, 16);
                    std::memcpy(static_cast<void*>(cell + i + 4), &high, 16);
                };
                for (int i = 0; i + 8 < n; i += 8) eight(i);
                eight(n - 8);
                return;
            }
            if (n >= 4) {
                auto four = [&](int i) {
                    const Pairs low = __builtin_shuffle(pairs(i, 4), Pairs{}, LOW);
                    std::memcpy(static_cast<void*>(cell + i), &low, 16);
                };
                four(0);
                four(n - 4);
                return;
            }
        }
#endif
        for (int i = 0; i < n; ++i) cell[i] = Cell{text[i], a};
    }
    // Cells of n characters, the k-th in attributes[k]; sixteen at a time
    // where the cell layout allows (the last step overlaps the one before).
    static void FillColoredCells(Cell* cell, const std::uint8_t* text, const Attribute* attributes,
                                 int n) {
#if defined(__GNUC__) && !defined(__clang__)
        if constexpr (std::endian::native == std::endian::little) {
            // Bytes interleaved with their attributes, then each pair with
            // a zero pair, as in FillCells.
            using Bytes = std::uint8_t __attribute__((vector_size(16)));
            using Pairs = std::uint16_t __attribute__((vector_size(16)));
            constexpr Bytes FIRST = {0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23};
            constexpr Bytes SECOND = {8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31};
            constexpr Pairs LOW = {0, 8, 1, 9, 2, 10, 3, 11};
            constexpr Pairs HIGH = {4, 12, 5, 13, 6, 14, 7, 15};
            const auto eightCells = [&](Cell* out, const Bytes& pairBytes) {
                Pairs p;
                std::memcpy(&p, &pairBytes, sizeof p);
                const Pairs low = __builtin_shuffle(p, Pairs{}, LOW);
                const Pairs high = __builtin_shuffle(p, Pairs{}, HIGH);
                std::memcpy(static_cast<void*>(out), &low, 16);
                std::memcpy(static_cast<void*>(out + 4), &high, 16);
            };
            const auto sixteen = [&](int i) {
                Bytes t;
                Bytes a;
                std::memcpy(&t, text + i, 16);
                std::memcpy(&a, attributes + i, 16);
                eightCells(cell + i, __builtin_shuffle(t, a, FIRST));
                eightCells(cell + i + 8, __builtin_shuffle(t, a, SECOND));
            };
            if (n >= 16) {
                for (int i = 0; i + 16 < n; i += 16) sixteen(i);
                sixteen(n - 16);
                return;
            }
        }
#endif
        for (int i = 0; i < n; ++i) cell[i] = Cell{text[i], attributes[i]};
    }
    // The rows are a ring: screen row r is stored row (top_ + r) mod rows_,
    // so that a scroll moves no cells.
    Cell* RowCells(int row) {
        return cells_.data() + Stored(row) * static_cast<std::size_t>(rowLength_);
    }
    const Cell* RowCells(int row) const {
        return cells_.data() + Stored(row) * static_cast<std::size_t>(rowLength_);
    }
    std::size_t Stored(int row) const {
        int stored = top_ + row;
        if (stored >= rows_) stored -= rows_;
        return static_cast<std::size_t>(stored);
    }
    void BlankRow(int row, Attribute a) {
        if (keepCells_) FillWith(RowCells(row), static_cast<std::size_t>(rowLength_), Cell{' ', a});
    }
    // The cursor's row moved, or the ring turned.
    void TrackCursorRow() {
        rowStart_ = Stored(row_) * static_cast<std::size_t>(rowLength_);
    }

    int rows_;
    int width_ = SCREEN_COLUMNS;
    int rowLength_ = SCREEN_COLUMNS;
    int row_;
    int column_ = 0;
    int top_ = 0;
    std::size_t rowStart_; // where the cursor's row is stored
    Attribute attribute_ = START_ATTRIBUTE;
    bool keepCells_ = true;
    std::vector<Cell> cells_;
};

} // namespace luma::console
