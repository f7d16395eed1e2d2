/*
 * Shifts and masks each field out of the packed value without range checks, so 0 unpacks to 1980
 * with month and day 0.
 */
#include "dos/date_time.h"

namespace luma::dos {

DateTimeParts UnpackDateTime(std::uint32_t packed) {
    std::uint32_t date = packed >> 16;
    std::uint32_t time = packed & 0xFFFF;
    return DateTimeParts{static_cast<int>((date >> 9) + 1980), static_cast<int>((date >> 5) & 0x0F),
                         static_cast<int>(date & 0x1F),        static_cast<int>(time >> 11),
                         static_cast<int>((time >> 5) & 0x3F), static_cast<int>((time & 0x1F) * 2)};
}

} // namespace luma::dos
