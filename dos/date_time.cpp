#include "dos/date_time.h"

namespace luma::dos {

namespace {

constexpr std::uint32_t EARLIEST = (0u << 25) | (1u << 21) | (1u << 16); // 1980-01-01 00:00:00
constexpr std::uint32_t LATEST = (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) |
                                 (59u << 5) | 29u; // 2107-12-31 23:59:58

} // namespace

std::uint32_t PackDateTime(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1980) return EARLIEST;
    if (year > 2107) return LATEST;
    auto field = [](int value, int low, int high) {
        return static_cast<std::uint32_t>(value < low ? low : value > high ? high : value);
    };
    std::uint32_t date = (static_cast<std::uint32_t>(year - 1980) << 9) |
                         (field(month, 1, 12) << 5) | field(day, 1, 31);
    std::uint32_t time =
        (field(hour, 0, 23) << 11) | (field(minute, 0, 59) << 5) | (field(second, 0, 59) / 2);
    return (date << 16) | time;
}

DateTimeParts UnpackDateTime(std::uint32_t packed) {
    std::uint32_t date = packed >> 16;
    std::uint32_t time = packed & 0xFFFF;
    return DateTimeParts{static_cast<int>((date >> 9) + 1980), static_cast<int>((date >> 5) & 0x0F),
                         static_cast<int>(date & 0x1F),        static_cast<int>(time >> 11),
                         static_cast<int>((time >> 5) & 0x3F), static_cast<int>((time & 0x1F) * 2)};
}

std::uint32_t PackHostTime(std::time_t time) {
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return time < 0 ? EARLIEST : LATEST;
    return PackDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec);
}

} // namespace luma::dos
