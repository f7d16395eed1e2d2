/*
 * Writes and recolours cells of a fixed-length row, dropping whatever falls past its end, then
 * copies the row cell by cell to a canvas.
 */
#include "setup/attr_line.h"

#include "ui/canvas.h"

namespace luma::setup {

void AttrLine::Put(std::size_t at, std::string_view s, std::uint8_t attr) {
    for (std::size_t i = 0; i < s.size() && at + i < Size(); ++i) {
        text[at + i] = s[i];
        attrs[at + i] = attr;
    }
}

void AttrLine::Put(std::size_t at, std::uint8_t ch, std::uint8_t attr) {
    if (at >= Size()) return;
    text[at] = static_cast<char>(ch);
    attrs[at] = attr;
}

// Both ends are inclusive, so Paint(3, 5, a) sets three cells; a first beyond last sets none.
void AttrLine::Paint(std::size_t first, std::size_t last, std::uint8_t attr) {
    for (std::size_t i = first; i <= last && i < Size(); ++i) attrs[i] = attr;
}

void AttrLine::Draw(ui::Canvas& canvas, int x, int y) const {
    for (std::size_t i = 0; i < Size(); ++i)
        canvas.put(x + static_cast<int>(i), y, Char(i), attrs[i]);
}

} // namespace luma::setup
