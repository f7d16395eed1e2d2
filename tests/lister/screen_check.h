// Cell checks on the console's screen model for the lister's tests.
#pragma once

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

// Every one of the 80 cells of `row` (0-based): the segments, then blanks in
// `rest`: the attribute in force at the row's line end (0x07 as the screen
// starts out, and after the footer's lines). A narrow screen's: the first
// `columns` cells, those it shows.
inline void ExpectRow(const console::Console& out, int row, const std::vector<Seg>& segments,
                      std::uint8_t rest = 0x07, int columns = 80) {
    const console::ScreenModel& model = out.Model();
    std::vector<console::Cell> expected;
    for (const Seg& s : segments)
        for (char c : s.text) expected.push_back({static_cast<std::uint8_t>(c), s.attr});
    ASSERT_LE(expected.size(), static_cast<std::size_t>(columns)) << "row " << row;
    expected.resize(80, console::Cell{' ', rest});
    int mismatches = 0;
    for (int col = 0; col < columns && mismatches < 5; ++col) {
        const console::Cell& got = model.At(col, row);
        const console::Cell& want = expected[static_cast<std::size_t>(col)];
        if (got != want) {
            ++mismatches;
            ADD_FAILURE() << "row " << row << " column " << col + 1 << ": got '" << char(got.ch)
                          << "' (" << int(got.ch) << ") attr 0x" << std::hex << int(got.attr)
                          << ", want '" << char(want.ch) << "' (" << std::dec << int(want.ch)
                          << ") attr 0x" << std::hex << int(want.attr) << std::dec
                          << "\n  row text: " << model.RowText(row);
        }
    }
}

inline void ExpectBlankRowsFrom(const console::Console& out, int first, std::uint8_t rest = 0x07,
                                int columns = 80) {
    for (int row = first; row < out.Rows(); ++row) ExpectRow(out, row, {}, rest, columns);
}

} // namespace luma::lister::testing
