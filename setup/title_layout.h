// Layout of a title line: a text with "~" highlight markup on one row. A text
// that begins with character code 3 is centred (the code itself is not shown);
// any other text starts in the second column.
#pragma once

#include <cstdint>
#include <string_view>

#include "setup/attr_line.h"

namespace luma::setup {

inline constexpr char CENTRE_MARK = 3;

AttrLine LayoutTitle(std::string_view text, int width, std::uint8_t normal, std::uint8_t highlight);

} // namespace luma::setup
