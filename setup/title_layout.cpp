/*
 * Turns a marked-up text into one row of characters and attributes, cut off at both edges.
 */
#include "setup/title_layout.h"

namespace luma::setup {

AttrLine LayoutTitle(std::string_view text, int width, std::uint8_t normal,
                     std::uint8_t highlight) {
    AttrLine line(static_cast<std::size_t>(width > 0 ? width : 0), normal);
    if (width <= 0) return line;
    int column = 1;
    std::size_t first = 0;
    // At width 80, a text of 20 stored characters starts at column 40 - 10 = 30. One of 100 starts
    // at -10, and its characters left of column 0 are counted but not put.
    if (!text.empty() && text[0] == CENTRE_MARK) {
        // The length counts every stored character, the mark and the tildes too.
        column = width / 2 - static_cast<int>(text.size()) / 2;
        first = 1;
    }
    bool marked = false;
    for (std::size_t i = first; i < text.size(); ++i) {
        if (text[i] == '~') {
            marked = !marked;
            continue;
        }
        if (column >= width) break;
        if (column >= 0)
            line.Put(static_cast<std::size_t>(column), static_cast<std::uint8_t>(text[i]),
                     marked ? highlight : normal);
        ++column;
    }
    return line;
}

} // namespace luma::setup
