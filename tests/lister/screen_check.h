// Cell checks on the console's screen model for the lister's tests.
#pragma once

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "console/console.h"

namespace luma::lister::testing {

// A run of text in one attribute.
struct Seg {
    std::string text;
    std::uint8_t attr;
};

inline const std::string BAR = "\xB3";
inline std::string Blanks(std::size_t n) {
    return std::string(n, ' ');
}

// Runs of ─ joined by `joint`.
inline std::string Rule(std::initializer_list<int> runs, char joint) {
    std::string line;
    bool first = true;
    for (int run : runs) {
        if (!first) line += joint;
        line.append(static_cast<std::size_t>(run), '\xC4');
        first = false;
    }
    return line;
}

// The cells of code page 437 text in one attribute.
inline std::vector<console::Cell> Cp437Cells(const std::string& text, std::uint8_t attr) {
    std::vector<console::Cell> cells;
    for (char c : text) cells.push_back({static_cast<std::uint8_t>(c), attr});
    return cells;
}

// The cells of `row` (0-based) against the expected ones, then blanks in
// `rest` up to `columns`.
inline void ExpectCells(const console::Console& out, int row, std::vector<console::Cell> expected,
                        std::uint8_t rest, int columns);

// Every one of the 80 cells of `row` (0-based): the segments, then blanks in
// `rest`: the attribute in force at the row's line end (0x07 as the screen
// starts out, and after the footer's lines). A narrow screen's: the first
// `columns` cells, those it shows; a wider one's whose rows take its width:
// all `columns`.
inline void ExpectRow(const console::Console& out, int row, const std::vector<Seg>& segments,
                      std::uint8_t rest = 0x07, int columns = 80) {
    std::vector<console::Cell> expected;
    for (const Seg& s : segments) {
        const std::vector<console::Cell> cells = Cp437Cells(s.text, s.attr);
        expected.insert(expected.end(), cells.begin(), cells.end());
    }
    ExpectCells(out, row, std::move(expected), rest, columns);
}

inline void ExpectCells(const console::Console& out, int row, std::vector<console::Cell> expected,
                        std::uint8_t rest, int columns) {
    const console::ScreenModel& model = out.Model();
    ASSERT_LE(expected.size(), static_cast<std::size_t>(columns)) << "row " << row;
    ASSERT_LE(columns, model.RowLength()) << "row " << row;
    expected.resize(static_cast<std::size_t>(std::max(columns, 80)), console::Cell{' ', rest});
    int mismatches = 0;
    for (int col = 0; col < columns && mismatches < 5; ++col) {
        const console::Cell& got = model.At(col, row);
        const console::Cell& want = expected[static_cast<std::size_t>(col)];
        if (got != want) {
            ++mismatches;
            ADD_FAILURE() << "row " << row << " column " << col + 1 << ": got '" << char(got.ch)
                          << "' (" << int(got.ch) << ") attr 0x" << std::hex << int(got.attr)
                          << " high " << got.unicodeHigh << ", want '" << char(want.ch) << "' ("
                          << std::dec << int(want.ch) << ") attr 0x" << std::hex << int(want.attr)
                          << " high " << want.unicodeHigh << std::dec
                          << "\n  row text: " << model.RowText(row);
        }
    }
}

inline void ExpectBlankRowsFrom(const console::Console& out, int first, std::uint8_t rest = 0x07,
                                int columns = 80) {
    for (int row = first; row < out.Rows(); ++row) ExpectRow(out, row, {}, rest, columns);
}

} // namespace luma::lister::testing
