// Row layouts of the setup program's own views: title lines, the colour grid,
// the sample listing and the extension list.
#include "common/settings_block.h"
#include "setup/extension_list.h"
#include "setup/grid_moves.h"
#include "setup/preview_lines.h"
#include "setup/title_layout.h"

#include <gtest/gtest.h>
#include <string>

using namespace luma;
using enum luma::DefaultsByte;
using namespace luma::setup;

TEST(TitleLayout, FirstTitleLineIsCentredWithItsHighlight) {
    const std::string text = std::string(1, '\3') + " Lumalister Version ~3.00~";
    ASSERT_EQ(text.size(), 27u);
    const AttrLine line = LayoutTitle(text, 80, 0x71, 0x74);
    ASSERT_EQ(line.Size(), 80u);
    // Mark and tildes take no column: of 27 characters 24 are shown, in columns 27 to 50. That is
    // one column left of the exact middle, (80 - 24) / 2 = 28.
    EXPECT_EQ(line.text.substr(27, 24), " Lumalister Version 3.00");
    for (int c = 0; c < 80; ++c) {
        // The 20 characters before the version number take columns 27 to 46, so the highlight
        // covers 47 to 50.
        const bool highlighted = c >= 47 && c <= 50;
        EXPECT_EQ(line.attrs[c], highlighted ? 0x74 : 0x71) << c;
        if (c < 27 || c > 50) {
            EXPECT_EQ(line.text[c], ' ') << c;
        }
    }
    EXPECT_EQ(line.text.find('~'), std::string::npos);
}

TEST(TitleLayout, StartsInTheSecondColumnWithoutTheMarkAndClipsAtTheEdge) {
    const AttrLine plain = LayoutTitle("ab~cd~e", 10, 0x70, 0x7E);
    EXPECT_EQ(plain.text, " abcde    ");
    // Each tilde switches between the two attributes and fills no column: ab stands in 1 and 2, cd
    // in 3 and 4 highlighted, e in 5 back in the normal one.
    const std::uint8_t attrs[] = {0x70, 0x70, 0x70, 0x7E, 0x7E, 0x70, 0x70, 0x70, 0x70, 0x70};
    for (int c = 0; c < 10; ++c) EXPECT_EQ(plain.attrs[c], attrs[c]) << c;
    EXPECT_EQ(LayoutTitle("abcdefghijkl", 6, 7, 7).text, " abcde");
    // A centred text wider than the row keeps within it.
    EXPECT_EQ(LayoutTitle("\3 abcdefghij", 4, 7, 7).Size(), 4u);
}

TEST(GridLine, CellsAndMarkers) {
    const AttrLine row0 = GridLine(0, 0x00);
    // 32 cells of two columns, a gap and then the square, plus a closing column that leaves room
    // for the marker after the last cell: 2 * 32 + 1 = 65.
    ASSERT_EQ(row0.Size(), 65u);
    EXPECT_EQ(row0.Char(0), 16);
    EXPECT_EQ(row0.attrs[0], 0x0F);
    EXPECT_EQ(row0.Char(1), 254);
    EXPECT_EQ(row0.attrs[1], 0x00);
    // The marker after a cell stands in the gap of the next one, so it is at column 2 here, not in
    // a column of its own.
    EXPECT_EQ(row0.Char(2), 17);
    EXPECT_EQ(row0.attrs[2], 0x0F);
    EXPECT_EQ(row0.Char(3), 254);
    EXPECT_EQ(row0.attrs[3], 0x01);
    EXPECT_EQ(row0.attrs[33], 0x80);
    EXPECT_EQ(row0.Char(64), ' ');
    EXPECT_EQ(row0.attrs[64], 0x8F);

    const AttrLine row7 = GridLine(7, 0xFF);
    EXPECT_EQ(row7.Char(62), 16);
    // The marker takes the cell's background with a foreground of 15 but without the top bit: 0xFF
    // gives 0x7F.
    EXPECT_EQ(row7.attrs[62], 0x7F);
    EXPECT_EQ(row7.Char(64), 17);
    EXPECT_EQ(row7.attrs[64], 0x7F);
    EXPECT_EQ(row7.Char(63), 254);
    EXPECT_EQ(row7.attrs[63], 0xFF);

    // No markers in a row that does not hold the value.
    const AttrLine row3 = GridLine(3, 0xFF);
    for (int c = 0; c < 32; ++c) {
        EXPECT_EQ(row3.Char(2 * c), ' ') << c;
        EXPECT_EQ(row3.Char(2 * c + 1), 254) << c;
        // A plain gap has the attribute of the cell that follows it.
        EXPECT_EQ(row3.attrs[2 * c], GridCellAttribute(3, c)) << c;
    }
}

namespace {

// Each line's slot per column: '.' for a gap (attribute 1), 'a'..'n' for slots 1..14.
const char* const SLOT_MAPS[PREVIEW_LINES] = {
    "dddddddddddddddddd.....................................fffffffffffffff",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
    "gggggggggggggg.iiiiiiii.hhhhh.jjjj.bgggggggggggggg.iiiiiiii.hhhhh.jjjj",
    "aaaaaaaa.ccccc.iiiiiiii.hhhhh.jjjj.baaaaaaaa.ccccc.iiiiiiii.hhhhh.jjjj",
    "kkkkkkkk.ccccc.iiiiiiii.hhhhh.jjjj.bllllllll.ccccc.iiiiiiii.hhhhh.jjjj",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
    "f.e.ddddd.....f.eeeeee.ddddd.....f.eeeeee.dddddddddd..................",
    "mmmmmmmmmmmnnnnnnnnmmmmmmmmmmmmmmmmmmmnnnnnnmmmmmmmmmmmmmmmmmmmmmmmnnn",
};

} // namespace

TEST(PreviewLines, TextsAsShown) {
    const SettingsBlock block = ShippedSettings();
    const std::string rule1 = std::string(35, '\xC4') + '\xC2' + std::string(34, '\xC4');
    const std::string rule2 = std::string(35, '\xC4') + '\xC1' + std::string(34, '\xC4');
    // Literals are split after some hex escapes because such an escape takes all hex digits after
    // it: \xB3 followed directly by the D of DIR would be read as one escape.
    const std::string texts[PREVIEW_LINES] = {
        "Path = C:\\JUNK\\*.*                                     Lumalister 3.00",
        rule1,
        "DIR     [DIR]  12-12-94 12:25 ARHS \xB3"
        "DIR     [DIR]  12-12-94 12:25 ARHS",
        "DEFAULT  12345 12-12-94 12:25 ARHS \xB3"
        "DEFAULT  12345 12-12-94 12:25 ARHS",
        "HIDDEN   12345 12-12-94 12:25 ARHS \xB3"
        "SYSTEM   12345 12-12-94 12:25 ARHS",
        rule2,
        "\xFE 4 Files     \xFE 12,345 Bytes     \xFE 12,345 Bytes Free                  ",
        "\x18Up/\x19"
        "Down = Review     Any Other Key = Exit                  Screen #1",
    };
    for (int k = 1; k <= PREVIEW_LINES; ++k) {
        const AttrLine line = PreviewLine(k, block);
        ASSERT_EQ(texts[k - 1].size(), 70u) << k;
        EXPECT_EQ(line.text, texts[k - 1]) << "line " << k;
    }
}

TEST(PreviewLines, EachRangeTakesItsSlot) {
    // Distinct slot values show which slot paints each column.
    SettingsBlock block;
    // The values run from 0x41 to 0x4F, so none can be mistaken for the gap attribute 0x01 or for
    // another slot.
    for (int n = 1; n <= 15; ++n) block.defaults[n - 1] = static_cast<std::uint8_t>(0x40 + n);
    for (int k = 1; k <= PREVIEW_LINES; ++k) {
        const AttrLine line = PreviewLine(k, block);
        const std::string map = SLOT_MAPS[k - 1];
        ASSERT_EQ(map.size(), 70u) << k;
        ASSERT_EQ(line.Size(), 70u);
        for (std::size_t j = 0; j < 70; ++j) {
            const char slot = map[j];
            // Letter d is slot 4, for instance, and has to show 0x44.
            const int expected = slot == '.' ? 0x01 : 0x40 + (slot - 'a' + 1);
            EXPECT_EQ(line.attrs[j], expected) << "line " << k << " column " << j;
        }
    }
}

TEST(PreviewLines, ShippedColours) {
    const SettingsBlock block = ShippedSettings();
    const AttrLine line1 = PreviewLine(1, block);
    for (int j = 0; j <= 17; ++j) EXPECT_EQ(line1.attrs[j], 0x09) << j;
    for (int j = 18; j <= 54; ++j) EXPECT_EQ(line1.attrs[j], 0x01) << j;
    for (int j = 55; j <= 69; ++j) EXPECT_EQ(line1.attrs[j], 0x0E) << j;
    for (int k : {2, 6})
        for (int j = 0; j < 70; ++j) EXPECT_EQ(PreviewLine(k, block).attrs[j], 0x01) << k;
    // The gaps stay in attribute 1 whatever the slots hold.
    SettingsBlock changed = block;
    // The shipped border colour equals the gap colour, so only a different one tells them apart:
    // column 14 is a gap and stays, column 35 is the divider and follows.
    changed[boxBorderColor] = 0x4E;
    EXPECT_EQ(PreviewLine(3, changed).attrs[14], 0x01);
    EXPECT_EQ(PreviewLine(3, changed).attrs[35], 0x4E);
    EXPECT_EQ(PreviewLine(8, block).attrs[11], 0x3E);
    EXPECT_EQ(PreviewLine(8, block).attrs[0], 0x30);
}

TEST(ExtensionRow, ShippedTableWithTheFirstEntryCurrent) {
    const SettingsBlock block = ShippedSettings();
    // Rows count from 0 but the current entry from 1. Ten entries of seven columns fill a row, so
    // entry 1 is the first of row 0.
    const AttrLine row0 = ExtensionRow(block, 0, 1);
    ASSERT_EQ(row0.Size(), 70u);
    EXPECT_EQ(row0.text.substr(7, 63),
              "[ COM ][ BAT ][ SYS ][ DOC ][ TXT ][ PAS ][ TPU ][ ARJ ][ ZIP ]");
    EXPECT_EQ(row0.Char(0), 16);
    EXPECT_EQ(row0.text.substr(1, 5), " EXE ");
    EXPECT_EQ(row0.Char(6), 17);
    EXPECT_EQ(row0.attrs[0], 0x0F);
    EXPECT_EQ(row0.attrs[6], 0x0F);
    const std::uint8_t colors[] = {0x0A, 0x0D, 0x0E, 0x03, 0x0C, 0x04, 0x09, 0x01, 0x70, 0x30};
    // The current entry's first and last columns hold the markers, checked above with their own
    // attribute, so its inner loop runs over 1 to 5 only.
    for (int k = 0; k < 10; ++k)
        for (int j = k == 0 ? 1 : 0; j < (k == 0 ? 6 : 7); ++j)
            EXPECT_EQ(row0.attrs[7 * k + j], colors[k]) << k << "," << j;
    for (int r : {1, 2}) {
        const AttrLine row = ExtensionRow(block, r, 1);
        for (int k = 0; k < 10; ++k) EXPECT_EQ(row.text.substr(7 * k, 7), "[  -  ]");
        for (std::uint8_t a : row.attrs) EXPECT_EQ(a, 0x70);
    }
}

TEST(ExtensionRow, MarkersKeepTheBackgroundAndBlink) {
    SettingsBlock block = ShippedSettings();
    block.extensionColors[12] = 0xC2; // entry 13: blinking green on red
    block.SetExtensionText(12, "Z");
    // Entry 13 has index 12: row 12 / 10 = 1, place 12 % 10 = 2, first column 7 * 2 = 14.
    const AttrLine row = ExtensionRow(block, 1, 13);
    // The markers replace the first and last of the seven columns, whatever stands there. After a
    // three-letter name that is the closing bracket, but after a single letter the bracket comes
    // earlier and stays.
    EXPECT_EQ(row.text.substr(14, 7), "\x10 Z ] \x11");
    EXPECT_EQ(row.Char(14), 16);
    EXPECT_EQ(row.Char(20), 17);
    // The background nibble is kept whole, its top bit included, unlike in the colour grid: 0xC2
    // gives 0xCF.
    EXPECT_EQ(row.attrs[14], 0xCF);
    EXPECT_EQ(row.attrs[20], 0xCF);
    for (int j = 15; j < 20; ++j) EXPECT_EQ(row.attrs[j], 0xC2) << j;
    // An empty current entry: markers in 0x7F.
    const AttrLine empty = ExtensionRow(block, 2, 25);
    // Entry 25 is the fifth in row 2, so it starts at column 7 * 4 = 28.
    EXPECT_EQ(empty.Char(28), 16);
    EXPECT_EQ(empty.attrs[28], 0x7F);
    EXPECT_EQ(empty.attrs[34], 0x7F);
    EXPECT_EQ(empty.text.substr(29, 5), "  -  ");
}
