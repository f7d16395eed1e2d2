/*
 * Fits the console's row count into a byte: 300 rows become 255, and 0 becomes 25.
 */
#include "lister/screen_rows.h"

#include "lister/console_output.h"

namespace luma::lister {

std::uint8_t ScreenRowCount(const console::Console& out) {
    const int rows = out.Rows();
    if (rows <= 0) return 25;
    return static_cast<std::uint8_t>(rows > 255 ? 255 : rows);
}

} // namespace luma::lister
