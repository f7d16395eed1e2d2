// The time of day, as the DOS clock gives it.
#pragma once

#include <cstdint>

namespace luma::dos {

// Seconds since local midnight: hour * 3600 + minute * 60 + second.
std::uint32_t TimeOfDaySeconds();

} // namespace luma::dos
