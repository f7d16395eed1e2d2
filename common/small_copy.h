// A copy for the short runs of bytes that a listing moves by the thousand
// (names, fields, runs of one colour), shared by the lister and its console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace luma {

// Copies n bytes from `from` to `out` (which do not overlap). Up to 16 bytes
// go in at most two overlapping fixed-size moves, without a call: for the
// short texts of one entry a call to memcpy costs more than the copy.
inline void CopySmall(void* out, const void* from, std::size_t n) {
    auto* to = static_cast<unsigned char*>(out);
    const auto* source = static_cast<const unsigned char*>(from);
    const auto twoMoves = [&](auto word) {
        constexpr std::size_t size = sizeof word;
        std::memcpy(&word, source, size);
        std::memcpy(to, &word, size);
        std::memcpy(&word, source + n - size, size);
        std::memcpy(to + n - size, &word, size);
    };
    if (n > 16)
        std::memcpy(to, source, n);
    else if (n >= 8)
        twoMoves(std::uint64_t{});
    else if (n >= 4)
        twoMoves(std::uint32_t{});
    else
        for (std::size_t i = 0; i < n; ++i) to[i] = source[i];
}

} // namespace luma
