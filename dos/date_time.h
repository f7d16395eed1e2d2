// DOS packed dates and times: date in the high 16 bits
// ((year - 1980) * 512 + month * 32 + day), time in the low 16 bits
// (hour * 2048 + minute * 32 + second / 2).
#pragma once

#include <cstdint>
#include <ctime>

namespace luma::dos {

struct DateTimeParts {
    int year, month, day, hour, minute, second;
};

// Times before 1980 pack as 1 January 1980 00:00:00, times after 2107 as
// 31 December 2107 23:59:58; odd seconds round down.
std::uint32_t PackDateTime(int year, int month, int day, int hour, int minute, int second);
DateTimeParts UnpackDateTime(std::uint32_t packed);

// A host time stamp in local time, packed and clamped as above.
std::uint32_t PackHostTime(std::time_t time);

} // namespace luma::dos
