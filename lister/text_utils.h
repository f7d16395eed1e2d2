// Fixed-width text, character removal, fixed-point and grouped decimal text,
// shared by the scan, the listing and the drive report. No state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace luma::lister {

// The text followed by fill up to width; a longer text is cut to width.
std::string PadText(std::string_view text, std::uint8_t width, char fill);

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

// Decimal digits with a comma in front of every group of three from the right.
std::string GroupThousands(std::int64_t value);

} // namespace luma::lister
