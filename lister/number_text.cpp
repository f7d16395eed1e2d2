#include "lister/number_text.h"

#include <array>
#include <bit>

namespace luma::lister {

std::size_t DecimalDigits(char* out, std::uint64_t value) {
    // The count from the bits the value takes: 1233 / 4096 is log10(2) to
    // within 1 in 200,000, so the guess is the count or one short of it.
    static constexpr auto POWERS = [] {
        std::array<std::uint64_t, 20> powers{1};
        for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
        return powers;
    }();
    const auto bits = static_cast<std::size_t>(std::bit_width(value | 1));
    const std::size_t guess = bits * 1233 >> 12;
    const std::size_t n = guess + ((value | 1) >= POWERS[guess] ? 1 : 0);
    // From the last digit back, two at a time.
    char* p = out + n;
    while (value >= 100) {
        p -= 2;
        TwoDigits(p, static_cast<unsigned>(value % 100));
        value /= 100;
    }
    if (value >= 10)
        TwoDigits(p - 2, static_cast<unsigned>(value));
    else
        p[-1] = static_cast<char>('0' + value);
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
