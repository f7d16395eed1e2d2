/*
 * Builds one line of a sample directory listing at a time: LineText gives the characters, and
 * RANGES says which cells take which colour slot. The two are matched only by column numbers, so a
 * change to a text's length needs the same change in the table. The colours are read from the
 * block on each call, so a line drawn again shows edits made since.
 */
#include "setup/preview_lines.h"

#include <string>

#include "common/version.h"

namespace luma::setup {

namespace {

// Colour slots, numbered as the editor's buttons: slot n is defaults byte n - 1.
enum Slot : int {
    DEFAULT_COLOR = 1,
    BOX_BORDER,
    FILE_LENGTH,
    NORMAL_TEXT,
    HIGH_TEXT_1,
    HIGH_TEXT_2,
    DIRECTORY,
    TIME,
    DATE,
    ATTRIBUTE,
    HIDDEN,
    SYSTEM,
    STATUS_NORM,
    STATUS_HIGH,
};

// Both ends are inclusive columns counted from 0: {1, 0, 17} covers the 18 characters of the
// sample path.
struct Range {
    int line, first, last;
    Slot slot;
};

// The date, time, attribute and separator columns shared by lines 3 to 5.
#define LUMA_ENTRY_COLUMNS(n)                                                                      \
    {n, 15, 22, DATE}, {n, 51, 58, DATE}, {n, 24, 28, TIME}, {n, 60, 64, TIME},                    \
        {n, 30, 33, ATTRIBUTE}, {n, 66, 69, ATTRIBUTE}, {                                          \
        n, 35, 35, BOX_BORDER                                                                      \
    }

// Ranges of one line do not overlap, so their order has no effect. Cells that no range covers keep
// the gap attribute.
constexpr Range RANGES[] = {
    {1, 0, 17, NORMAL_TEXT},  {1, 55, 69, HIGH_TEXT_2},   {2, 0, 69, BOX_BORDER},
    {3, 0, 13, DIRECTORY},    {3, 36, 49, DIRECTORY},     LUMA_ENTRY_COLUMNS(3),
    {4, 0, 7, DEFAULT_COLOR}, {4, 36, 43, DEFAULT_COLOR}, {4, 9, 13, FILE_LENGTH},
    {4, 45, 49, FILE_LENGTH}, LUMA_ENTRY_COLUMNS(4),      {5, 0, 7, HIDDEN},
    {5, 36, 43, SYSTEM},      {5, 9, 13, FILE_LENGTH},    {5, 45, 49, FILE_LENGTH},
    LUMA_ENTRY_COLUMNS(5),    {6, 0, 69, BOX_BORDER},     {7, 0, 0, HIGH_TEXT_2},
    {7, 14, 14, HIGH_TEXT_2}, {7, 33, 33, HIGH_TEXT_2},   {7, 2, 2, HIGH_TEXT_1},
    {7, 16, 21, HIGH_TEXT_1}, {7, 35, 40, HIGH_TEXT_1},   {7, 4, 8, NORMAL_TEXT},
    {7, 23, 27, NORMAL_TEXT}, {7, 42, 51, NORMAL_TEXT},   {8, 0, 10, STATUS_NORM},
    {8, 11, 18, STATUS_HIGH}, {8, 19, 37, STATUS_NORM},   {8, 38, 43, STATUS_HIGH},
    {8, 44, 66, STATUS_NORM}, {8, 67, 69, STATUS_HIGH},
};
#undef LUMA_ENTRY_COLUMNS

constexpr char HORIZONTAL = '\xC4', DOWN_TEE = '\xC2', UP_TEE = '\xC1', VERTICAL = '\xB3';
constexpr char BULLET = '\xFE', ARROW_UP = '\x18', ARROW_DOWN = '\x19';

std::string Rule(char tee) {
    return std::string(35, HORIZONTAL) + tee + std::string(34, HORIZONTAL);
}

std::string Entry(const std::string& name, const std::string& size) {
    // Name and size together must fill 14 cells (8 + 6 or 9 + 5). The date then starts at 15, the
    // time at 24 and the attributes at 30, 34 cells in all; the second entry starts at 36.
    return name + size + " 12-12-94 12:25 ARHS";
}

std::string LineText(int k) {
    switch (k) {
    // 18 characters and 37 spaces put the title at column 55; its 11 characters leave 4 cells for
    // the version text.
    case 1: return "Path = C:\\JUNK\\*.*" + std::string(37, ' ') + "Lumalister " LUMA_VERSION_TEXT;
    case 2: return Rule(DOWN_TEE);
    case 3: return Entry("DIR     ", "[DIR] ") + " " + VERTICAL + Entry("DIR     ", "[DIR] ");
    case 4: return Entry("DEFAULT  ", "12345") + " " + VERTICAL + Entry("DEFAULT  ", "12345");
    case 5: return Entry("HIDDEN   ", "12345") + " " + VERTICAL + Entry("SYSTEM   ", "12345");
    case 6: return Rule(UP_TEE);
    case 7:
        // The empty string makes each + a string join; a char plus a literal would be pointer
        // arithmetic.
        return std::string() + BULLET + " 4 Files     " + BULLET + " 12,345 Bytes     " + BULLET +
               " 12,345 Bytes Free" + std::string(18, ' ');
    case 8:
        return std::string() + ARROW_UP + "Up/" + ARROW_DOWN +
               "Down = Review     Any Other Key = Exit" + std::string(18, ' ') + "Screen #1";
    default: return {};
    }
}

} // namespace

AttrLine PreviewLine(int k, const SettingsBlock& block) {
    AttrLine line(PREVIEW_WIDTH, PREVIEW_GAP_ATTR);
    line.Put(0, LineText(k), PREVIEW_GAP_ATTR);
    for (const Range& r : RANGES) {
        // Slots count from 1 and the bytes from 0: DIRECTORY is 7 and reads defaults[6]. A k
        // outside 1 to 8 matches no range and gives a blank line.
        if (r.line == k) line.Paint(r.first, r.last, block.defaults[r.slot - 1]);
    }
    return line;
}

} // namespace luma::setup
