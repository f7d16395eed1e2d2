/*
 * Breaks a text into lines that fit a width and paints them from the top until the view is full.
 * The text is wrapped anew at each draw, and character 3 is repeated on each line of a centred
 * paragraph so that draw() can tell.
 */
#include "ui/static_text.h"

#include "ui/palette.h"

namespace luma::ui {

StaticText::StaticText(const Rect& bounds, std::string text)
    : View(bounds), text_(std::move(text)) {}

std::vector<std::string> WrapText(const std::string& text, int width) {
    std::vector<std::string> lines;
    if (width <= 0) return lines;
    std::size_t start = 0;
    // "<=" gives an empty text, or one that ends in "\n", a last empty line.
    while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? nl : nl - start);
        std::string lead;
        if (!para.empty() && para[0] == '\x03') {
            lead = "\x03";
            para.erase(0, 1);
        }
        const auto w = static_cast<std::size_t>(width);
        do {
            std::size_t cut = para.size();
            if (cut > w) {
                // Searching from index w lets a word fill the width: "ab cd" at width 2 breaks at
                // the blank at index 2. Without a usable blank the word itself is cut.
                std::size_t space = para.rfind(' ', w);
                cut = (space == std::string::npos || space == 0) ? w : space;
            }
            lines.push_back(lead + para.substr(0, cut));
            para.erase(0, cut);
            while (!para.empty() && para[0] == ' ') para.erase(0, 1);
        } while (!para.empty());
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

void StaticText::draw(Canvas& c) {
    c.fill(extent(), ' ', palette::STATIC_TEXT);
    int y = 0;
    for (const std::string& line : WrapText(text_, width())) {
        if (y >= height()) break;
        if (!line.empty() && line[0] == '\x03') {
            int len = static_cast<int>(line.size()) - 1;
            c.text((width() - len) / 2, y, std::string_view(line).substr(1), palette::STATIC_TEXT);
        } else {
            c.text(0, y, line, palette::STATIC_TEXT);
        }
        ++y;
    }
}

} // namespace luma::ui
