// The texts of an entry as the listing shows them, written the plain way
// with strings and real numbers, for the tests to hold the program's
// in-place formatting against.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "lister/entries.h"

namespace luma::lister::testing {

// The text followed by fill up to width; a longer text is cut to width.
inline std::string PadText(std::string_view text, std::size_t width, char fill) {
    std::string result(text.substr(0, width));
    result.append(width - result.size(), fill);
    return result;
}

// The lowest n decimal digits of value with leading zeros.
inline std::string ZeroPadded(int value, int n) {
    std::string text(static_cast<std::size_t>(n), '0');
    unsigned v = static_cast<unsigned>(value < 0 ? -value : value);
    for (int i = n - 1; i >= 0; --i, v /= 10)
        text[static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
    return text;
}

// value in fixed point with `decimals` (0 to 15) digits after the point,
// halves rounded away from zero, right-aligned with blanks in `width` (none
// when shorter): what Str(value:width:decimals) writes. A long double holds
// every 64-bit size exactly.
inline std::string RealText(long double value, int width, int decimals) {
    long double power = 1; // exact up to 10^15
    for (int k = 0; k < decimals; ++k) power *= 10;
    const long double scaled = std::fabs(value) * power;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0Lf", std::floor(scaled + 0.5L));
    std::string text = buffer;
    const auto places = static_cast<std::size_t>(decimals);
    if (text.size() <= places) text.insert(0, places + 1 - text.size(), '0');
    if (places > 0) text.insert(text.size() - places, 1, '.');
    // A value that rounds to zero gets no sign.
    if (std::signbit(value) && text.find_first_not_of("0.") != std::string::npos)
        text.insert(0, 1, '-');
    if (text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// The size field's text: the digits up to 999,999 bytes with megabyte sizes
// (9,999,999 without), else the size in megabytes to one decimal with "mb",
// or where that is longer than the field's 7 characters in gigabytes ("gb"),
// terabytes, petabytes or exabytes, the first that fits.
inline std::string SizeText(std::int64_t size, bool megabyteSizes) {
    if (size <= (megabyteSizes ? 999999 : 9999999)) return std::to_string(size);
    constexpr const char* UNITS[] = {"mb", "gb", "tb", "pb", "eb"};
    std::string text;
    for (int k = 0; k < 5; ++k) {
        text = RealText(std::ldexp(static_cast<long double>(size), -20 - 10 * k), 0, 1);
        text += UNITS[k];
        if (text.size() <= 7) break;
    }
    return text;
}

// Four copies of the filler with A, R, H and S in positions 1 to 4 for the
// archive, read-only, hidden and system bits.
inline std::string AttributeText(std::uint8_t attribute, std::string_view filler) {
    std::string text;
    for (int copy = 0; copy < 4; ++copy) text += filler;
    const std::uint8_t bits[] = {ATTR_ARCHIVE, ATTR_READ_ONLY, ATTR_HIDDEN, ATTR_SYSTEM};
    for (std::size_t i = 0; i < 4 && i < text.size(); ++i)
        if ((attribute & bits[i]) != 0) text[i] = "ARHS"[i];
    return text;
}

// mm-dd-yy and hh:mm of a packed date and time. Built by appending: gcc 12
// warns falsely on operator+ chains of strings.
inline std::string DateText(std::uint32_t dateTime) {
    const auto date = static_cast<int>(dateTime >> 16);
    std::string text = ZeroPadded((date >> 5) & 0x0F, 2);
    text += '-';
    text += ZeroPadded(date & 0x1F, 2);
    text += '-';
    text += ZeroPadded((date >> 9) + 1980, 2);
    return text;
}
inline std::string TimeText(std::uint32_t dateTime) {
    const auto time = static_cast<int>(dateTime & 0xFFFF);
    std::string text = ZeroPadded(time >> 11, 2);
    text += ':';
    text += ZeroPadded((time >> 5) & 0x3F, 2);
    return text;
}

} // namespace luma::lister::testing
