/*
 * Builds the lister's text pieces: padded and stripped strings, fixed-point numbers and
 * comma-grouped totals. DecimalDigits is the common base, writing bare digits into a caller's
 * buffer, on which FixedPointDigits and GroupThousandsWide build. RealText adds sign and width to
 * the fixed-point digits and turns to snprintf when they cannot be made in 64 bits.
 */
#include "lister/text_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace luma::lister {

namespace {
constexpr std::size_t STRIP_TEXT_MAX = 80;

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Powers of ten up to 10^15, all exact.
constexpr long double POWERS_OF_TEN[16] = {1e0L, 1e1L, 1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                           1e8L, 1e9L, 1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L};
} // namespace

// Writes up to 20 characters with no terminating zero and returns their count, so the caller's
// buffer must have that room. For 12345 the count is 5, and the loop stores 45, then 23, leaving 1
// for the last step.
std::size_t DecimalDigits(char* out, std::uint64_t value) {
    std::size_t n = 1;
    // The test n < 20 comes first because bound has overflowed by the time n is 20; 10^19 is the
    // last power of ten that fits.
    for (std::uint64_t bound = 10; n < 20 && value >= bound; bound *= 10) ++n;
    // From the last digit back, two at a time.
    static constexpr char PAIRS[] = "00010203040506070809101112131415161718192021222324"
                                    "25262728293031323334353637383940414243444546474849"
                                    "50515253545556575859606162636465666768697071727374"
                                    "75767778798081828384858687888990919293949596979899";
    char* p = out + n;
    while (value >= 100) {
        const std::size_t pair = 2 * (value % 100);
        value /= 100;
        *--p = PAIRS[pair + 1];
        *--p = PAIRS[pair];
    }
    if (value >= 10) {
        *--p = PAIRS[2 * value + 1];
        *--p = PAIRS[2 * value];
    } else {
        *--p = static_cast<char>('0' + value);
    }
    return n;
}

std::string PadText(std::string_view text, std::uint8_t width, char fill) {
    std::string result(width, fill);
    PadInto(result.data(), text, width, fill);
    return result;
}

// Only the first 80 characters are kept, whatever the mode, so 'T' finds the last match within
// those. An unknown mode returns the shortened text as it is.
std::string StripChar(char mode, char ch, std::string_view text) {
    std::string result(text.substr(0, STRIP_TEXT_MAX));
    switch (Upper(mode)) {
    case 'A': {
        const std::size_t entryLength = result.size();
        for (std::size_t i = 0; i < entryLength; ++i) {
            if (i < result.size() && result[i] == ch) result.erase(i, 1);
        }
        break;
    }
    case 'L':
        if (auto at = result.find(ch); at != std::string::npos) result.erase(at, 1);
        break;
    case 'T':
        if (auto at = result.rfind(ch); at != std::string::npos) result.erase(at, 1);
        break;
    case 'B':
        if (auto at = result.find(ch); at != std::string::npos) result.erase(at, 1);
        // This searches what the first erase left, so a character that occurs once is removed
        // once.
        if (auto at = result.rfind(ch); at != std::string::npos) result.erase(at, 1);
        break;
    default: break;
    }
    return result;
}

// Writes the magnitude only and returns its length, or 0 when the value is not finite or too
// large. decimals must be 0 to 15, as it indexes the table unchecked. Halves round away from zero.
std::size_t FixedPointDigits(char* out, double value, int decimals) {
    const long double scaled = std::fabs(static_cast<long double>(value)) *
                               POWERS_OF_TEN[static_cast<std::size_t>(decimals)];
    const long double rounded = std::floor(scaled + 0.5L);
    // This must precede the conversion below, which is undefined for values outside 64 bits; the
    // limit lies just under 2^64.
    if (!std::isfinite(value) || rounded >= 1.8e19L) return 0;
    std::size_t n = DecimalDigits(out, static_cast<std::uint64_t>(rounded));
    if (decimals == 0) return n;
    const auto places = static_cast<std::size_t>(decimals);
    // For 0.05 with 2 decimals the digits are "5"; two zeros make "005", and the point then gives
    // "0.05".
    if (n <= places) {
        // Leading zeros up to one digit before the point.
        const std::size_t zeros = places + 1 - n;
        std::memmove(out + zeros, out, n);
        std::memset(out, '0', zeros);
        n += zeros;
    }
    std::memmove(out + n - places + 1, out + n - places, places);
    out[n - places] = '.';
    return n + 1;
}

std::string RealText(double value, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    std::string text;
    char digits[FIXED_POINT_MAX];
    if (const std::size_t n = FixedPointDigits(digits, value, decimals); n != 0) {
        text.assign(digits, n);
    } else {
        // The largest double has 309 digits before the point, so with 15 decimals it still fits.
        // Infinities and NaN also come this way.
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
        text = buffer;
    }
    // A value that rounds to zero gets no sign.
    if (std::signbit(value) && text.find_first_not_of("0.") != std::string::npos)
        text.insert(0, 1, '-');
    // Padding follows the sign, which therefore stands next to the number; text wider than width
    // is not cut.
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string GroupThousands(std::int64_t value) {
    return GroupThousandsWide(value);
}

std::string GroupThousandsWide(ByteTotal value) {
    using Wide = unsigned __int128;
    const bool negative = value < 0;
    // The magnitude of the smallest value does not fit in a signed number.
    const Wide magnitude = negative ? ~static_cast<Wide>(value) + 1 : static_cast<Wide>(value);
    // Nineteen digits at a time from the right: each part fits 64 bits.
    constexpr std::uint64_t NINETEEN_DIGITS = 10000000000000000000ull;
    std::string digits;
    Wide rest = magnitude;
    // The body runs at least once, so that zero yields "0".
    do {
        char buffer[20];
        const auto part = static_cast<std::uint64_t>(rest % NINETEEN_DIGITS);
        rest /= NINETEEN_DIGITS;
        std::string text(buffer, DecimalDigits(buffer, part));
        // Lower parts need their leading zeros: 10^19 + 5 splits into 1 and 5, and the 5 must fill
        // 19 places. The topmost part gets none.
        if (rest != 0) text.insert(0, 19 - text.size(), '0');
        digits.insert(0, text);
    } while (rest != 0);
    // Working from the right keeps the earlier positions valid: "1234567" becomes "1234,567", then
    // "1,234,567". Stopping at 0 avoids a leading comma.
    for (std::ptrdiff_t k = static_cast<std::ptrdiff_t>(digits.size()) - 3; k > 0; k -= 3)
        digits.insert(static_cast<std::size_t>(k), 1, ',');
    // The sign comes after the grouping, which would otherwise count it as a digit and turn
    // -123456 into "-,123,456".
    if (negative) digits.insert(0, 1, '-');
    return digits;
}

} // namespace luma::lister
