// One row of text cells: code page 437 characters with an attribute each,
// written to the screen as they are. The setup program's own views lay out
// their rows as these so the layout can be checked without a screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace luma::ui {
class Canvas;
}

namespace luma::setup {

struct AttrLine {
    std::string text;                // one code page 437 byte a cell
    std::vector<std::uint8_t> attrs; // the same length as text

    AttrLine() = default;
    AttrLine(std::size_t width, std::uint8_t attr) : text(width, ' '), attrs(width, attr) {}

    std::size_t Size() const { return text.size(); }
    std::uint8_t Char(std::size_t i) const { return static_cast<std::uint8_t>(text[i]); }
    // Writes text from column `at`, clipped at the line's end.
    void Put(std::size_t at, std::string_view s, std::uint8_t attr);
    void Put(std::size_t at, std::uint8_t ch, std::uint8_t attr);
    // Sets the attribute of columns first..last, clipped.
    void Paint(std::size_t first, std::size_t last, std::uint8_t attr);
    // Puts the cells on row y of `canvas`, the first one at column x.
    void Draw(ui::Canvas& canvas, int x, int y) const;
};

} // namespace luma::setup
