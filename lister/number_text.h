// Decimal texts of the listing's and the drive report's figures: plain
// digits, and digits grouped in thousands. No state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace luma::lister {

// The decimal digits of value into out (room for 20 bytes); returns their count.
std::size_t DecimalDigits(char* out, std::uint64_t value);

// Decimal digits with a comma in front of every group of three from the right.
std::string GroupThousands(std::int64_t value);

// A sum of 64-bit byte counts that cannot overflow (the totals of the listing
// and of the drive report), and its text as GroupThousands writes it.
using ByteTotal = __int128;
std::string GroupThousandsWide(ByteTotal value);

} // namespace luma::lister
