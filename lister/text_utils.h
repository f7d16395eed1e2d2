// Fixed-width text, character removal, fixed-point and grouped decimal text,
// shared by the scan, the listing and the drive report. No state.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace luma::lister {

// The text followed by fill up to width; a longer text is cut to width.
std::string PadText(std::string_view text, std::uint8_t width, char fill);
// The same into out (width bytes), allocating nothing.
inline void PadInto(char* out, std::string_view text, std::uint8_t width, char fill) {
    const std::size_t n = text.size() < width ? text.size() : width;
    for (std::size_t i = 0; i < n; ++i) out[i] = text[i];
    for (std::size_t i = n; i < width; ++i) out[i] = fill;
}

// Copies n <= 16 bytes in at most two overlapping fixed-size moves: for the
// short texts of one entry a call to memcpy costs more than the copy.
inline void CopySmall(void* out, const void* text, std::size_t n) {
    auto* to = static_cast<unsigned char*>(out);
    const auto* from = static_cast<const unsigned char*>(text);
    auto copy = [&](auto word) {
        constexpr std::size_t size = sizeof word;
        std::memcpy(&word, from, size);
        std::memcpy(to, &word, size);
        std::memcpy(&word, from + n - size, size);
        std::memcpy(to + n - size, &word, size);
    };
    if (n >= 8)
        copy(std::uint64_t{});
    else if (n >= 4)
        copy(std::uint32_t{});
    else
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
}

// Removes ch from text (cut to 80 characters first) as mode says, compared
// without regard to case:
//   'A' visits each position from the first to the length the text had on
//       entry and removes the character standing there when it is ch (so of
//       two adjacent ch the second moves into the visited place and stays);
//   'L' the first occurrence;  'T' the last;  'B' the first, then the last.
// Any other mode returns the (cut) text unchanged.
std::string StripChar(char mode, char ch, std::string_view text);

// value in fixed point with `decimals` digits after the point, halves rounded
// away from zero, right-aligned with blanks in `width` (none when shorter).
std::string RealText(double value, int width, int decimals);
// The digits of |value| as RealText writes them (no sign, no width) into out,
// which has room for FIXED_POINT_MAX bytes; decimals is 0 to 15. Returns the
// length, or 0 when value is not finite or too large for this form.
inline constexpr std::size_t FIXED_POINT_MAX = 24;
std::size_t FixedPointDigits(char* out, double value, int decimals);

// The decimal digits of value into out (room for 20 bytes); returns their count.
std::size_t DecimalDigits(char* out, std::uint64_t value);

// Decimal digits with a comma in front of every group of three from the right.
std::string GroupThousands(std::int64_t value);

// A sum of 64-bit byte counts that cannot overflow (the totals of the listing
// and of the drive report), and its text as GroupThousands writes it.
using ByteTotal = __int128;
std::string GroupThousandsWide(ByteTotal value);

} // namespace luma::lister
