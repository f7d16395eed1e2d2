#include "lister/text_utils.h"

#include <cmath>
#include <cstdio>

namespace luma::lister {

namespace {
constexpr std::size_t STRIP_TEXT_MAX = 80;

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Digits(std::uint64_t magnitude) {
    char buffer[24];
    int length =
        std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(magnitude));
    return std::string(buffer, static_cast<std::size_t>(length));
}
} // namespace

std::string PadText(std::string_view text, std::uint8_t width, char fill) {
    std::string result(text.substr(0, width));
    result.append(width - result.size(), fill);
    return result;
}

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
        if (auto at = result.rfind(ch); at != std::string::npos) result.erase(at, 1);
        break;
    default: break;
    }
    return result;
}

std::string RealText(double value, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    std::string text;
    const long double scaled = std::fabs(static_cast<long double>(value)) *
                               std::pow(10.0L, static_cast<long double>(decimals));
    const long double rounded = std::floor(scaled + 0.5L);
    if (!std::isfinite(value) || rounded >= 1.8e19L) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
        text = buffer;
    } else {
        text = Digits(static_cast<std::uint64_t>(rounded));
        if (decimals > 0) {
            const auto places = static_cast<std::size_t>(decimals);
            if (text.size() <= places) text.insert(0, places + 1 - text.size(), '0');
            text.insert(text.size() - places, 1, '.');
        }
    }
    // A value that rounds to zero gets no sign.
    if (std::signbit(value) && text.find_first_not_of("0.") != std::string::npos)
        text.insert(0, 1, '-');
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string GroupThousands(std::int64_t value) {
    const bool negative = value < 0;
    // The magnitude of the smallest value does not fit in a signed number.
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    std::string digits = Digits(magnitude);
    for (std::ptrdiff_t k = static_cast<std::ptrdiff_t>(digits.size()) - 3; k > 0; k -= 3)
        digits.insert(static_cast<std::size_t>(k), 1, ',');
    if (negative) digits.insert(0, 1, '-');
    return digits;
}

} // namespace luma::lister
