// The number of text rows of the screen the lister writes to.
#pragma once

#include <cstdint>

#include "console/console.h"

namespace luma::lister {

// The console's rows (25 when the terminal does not say), at most 255.
std::uint8_t ScreenRowCount(const console::Console& out);

} // namespace luma::lister
