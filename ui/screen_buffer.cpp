/*
 * Sizes the screen grid and reads characters back from it.
 */
#include "ui/screen_buffer.h"

namespace luma::ui {

void ScreenBuffer::resize(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    // Clears everything, even at an unchanged size; negative sizes have become 0 above.
    cells_.assign(static_cast<std::size_t>(width_ * height_), Cell{});
    if (cursor.x >= width_ || cursor.y >= height_) cursorVisible = false;
}

std::string ScreenBuffer::text(int x, int y, int count) const {
    std::string out;
    if (y < 0 || y >= height_ || x < 0) return out;
    // Clipped at the right edge, so a long count is harmless.
    int end = count < 0 ? width_ : std::min(width_, x + count);
    for (int i = x; i < end; ++i) out.push_back(static_cast<char>(at(i, y).ch));
    return out;
}

} // namespace luma::ui
