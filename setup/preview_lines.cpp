/*
 * Builds one line of the sample listing in two steps: LineText gives the characters, then RANGES
 * says which columns take which colour slot. The two agree only by column number, so a change to a
 * text's spacing needs the matching change in the table.
 */
#include "setup/preview_lines.h"

#include <string>

#include "common/version.h"

namespace luma::setup {

namespace {

using enum DefaultsByte;

// Columns count from 0 and both ends belong to the range: a full line is 0 to 69.
struct Range {
    int line, first, last;
    DefaultsByte color;
};

// The date, time, attribute and separator columns shared by lines 3 to 5.
#define LUMA_ENTRY_COLUMNS(n)                                                                      \
    {n, 15, 22, dateColor}, {n, 51, 58, dateColor}, {n, 24, 28, timeColor},                        \
        {n, 60, 64, timeColor}, {n, 30, 33, attributeColor}, {n, 66, 69, attributeColor}, {        \
        n, 35, 35, boxBorderColor                                                                  \
    }

constexpr Range RANGES[] = {
    {1, 0, 17, normalTextColor},  {1, 55, 69, highText2Color},  {2, 0, 69, boxBorderColor},
    {3, 0, 13, directoryColor},   {3, 36, 49, directoryColor},  LUMA_ENTRY_COLUMNS(3),
    {4, 0, 7, defaultColor},      {4, 36, 43, defaultColor},    {4, 9, 13, fileLengthColor},
    {4, 45, 49, fileLengthColor}, LUMA_ENTRY_COLUMNS(4),        {5, 0, 7, hiddenColor},
    {5, 36, 43, systemColor},     {5, 9, 13, fileLengthColor},  {5, 45, 49, fileLengthColor},
    LUMA_ENTRY_COLUMNS(5),        {6, 0, 69, boxBorderColor},   {7, 0, 0, highText2Color},
    {7, 14, 14, highText2Color},  {7, 33, 33, highText2Color},  {7, 2, 2, highText1Color},
    {7, 16, 21, highText1Color},  {7, 35, 40, highText1Color},  {7, 4, 8, normalTextColor},
    {7, 23, 27, normalTextColor}, {7, 42, 51, normalTextColor}, {8, 0, 10, statusNormColor},
    {8, 11, 18, statusHighColor}, {8, 19, 37, statusNormColor}, {8, 38, 43, statusHighColor},
    {8, 44, 66, statusNormColor}, {8, 67, 69, statusHighColor},
};
#undef LUMA_ENTRY_COLUMNS

// Single code page 437 bytes, so that each takes one column.
constexpr char HORIZONTAL = '\xC4', DOWN_TEE = '\xC2', UP_TEE = '\xC1', VERTICAL = '\xB3';
constexpr char BULLET = '\xFE', ARROW_UP = '\x18', ARROW_DOWN = '\x19';

std::string Rule(char tee) {
    return std::string(35, HORIZONTAL) + tee + std::string(34, HORIZONTAL);
}

// Name and size together must be 14 characters, as in 8 + 6 for DIR or 9 + 5 for DEFAULT; the date
// then starts at column 15 and the entry is 34 long.
std::string Entry(const std::string& name, const std::string& size) {
    return name + size + " 12-12-94 12:25 ARHS";
}

std::string LineText(int k) {
    switch (k) {
    // The path takes 18 characters, so 37 spaces bring the program's name to column 55, where its
    // range starts.
    case 1: return "Path = C:\\JUNK\\*.*" + std::string(37, ' ') + "Lumalister " LUMA_VERSION_TEXT;
    case 2: return Rule(DOWN_TEE);
    case 3: return Entry("DIR     ", "[DIR] ") + " " + VERTICAL + Entry("DIR     ", "[DIR] ");
    case 4: return Entry("DEFAULT  ", "12345") + " " + VERTICAL + Entry("DEFAULT  ", "12345");
    case 5: return Entry("HIDDEN   ", "12345") + " " + VERTICAL + Entry("SYSTEM   ", "12345");
    case 6: return Rule(UP_TEE);
    case 7:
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
    // The whole text goes in with the gap attribute first, and the ranges then paint over it. A k
    // outside 1 to 8 has no text and matches no range.
    line.Put(0, LineText(k), PREVIEW_GAP_ATTR);
    for (const Range& r : RANGES) {
        if (r.line == k) line.Paint(r.first, r.last, block[r.color]);
    }
    return line;
}

} // namespace luma::setup
