/*
 * Folds the current local time into seconds; a failed conversion gives 0, the same as midnight.
 */
#include "dos/clock.h"

#include <ctime>

namespace luma::dos {

std::uint32_t TimeOfDaySeconds() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return 0;
    return static_cast<std::uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

} // namespace luma::dos
