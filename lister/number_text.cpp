#include "lister/number_text.h"

namespace luma::lister {

std::size_t DecimalDigits(char* out, std::uint64_t value) {
    std::size_t n = 1;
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
    do {
        char buffer[20];
        const auto part = static_cast<std::uint64_t>(rest % NINETEEN_DIGITS);
        rest /= NINETEEN_DIGITS;
        std::string text(buffer, DecimalDigits(buffer, part));
        if (rest != 0) text.insert(0, 19 - text.size(), '0');
        digits.insert(0, text);
    } while (rest != 0);
    for (std::ptrdiff_t k = static_cast<std::ptrdiff_t>(digits.size()) - 3; k > 0; k -= 3)
        digits.insert(static_cast<std::size_t>(k), 1, ',');
    if (negative) digits.insert(0, 1, '-');
    return digits;
}

} // namespace luma::lister
