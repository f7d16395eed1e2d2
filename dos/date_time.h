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
// Inline: a directory listing packs one date an entry.
inline std::uint32_t PackDateTime(int year, int month, int day, int hour, int minute, int second) {
    constexpr std::uint32_t EARLIEST = (0u << 25) | (1u << 21) | (1u << 16); // 1980-01-01 00:00:00
    constexpr std::uint32_t LATEST = (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) |
                                     (59u << 5) | 29u; // 2107-12-31 23:59:58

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
DateTimeParts UnpackDateTime(std::uint32_t packed);

} // namespace luma::dos
