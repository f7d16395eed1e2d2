// A dialog data record for one input line: a counted string of at most N
// characters, a length byte and then N bytes of text.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace luma::setup {

template <std::size_t N> struct CountedText {
    std::uint8_t length = 0;
    std::array<char, N> text{};

    // The first N characters of `s`.
    static CountedText From(std::string_view s) {
        CountedText record;
        const std::size_t n = std::min(s.size(), N);
        record.length = static_cast<std::uint8_t>(n);
        std::copy_n(s.begin(), n, record.text.begin());
        return record;
    }
    // The text, a length byte beyond N read as N.
    std::string Text() const { return std::string(text.data(), std::min<std::size_t>(length, N)); }
};

} // namespace luma::setup
