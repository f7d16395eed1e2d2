// Decimal texts of the listing's and the drive report's figures: plain
// digits, and digits grouped in thousands. No state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace luma::lister {

// The decimal digits of value into out (room for 20 bytes); returns their count.
std::size_t DecimalDigits(char* out, std::uint64_t value);

// The two digits of every value below 100, one after another.
inline constexpr char DIGIT_PAIRS[] = "00010203040506070809101112131415161718192021222324"
                                      "25262728293031323334353637383940414243444546474849"
                                      "50515253545556575859606162636465666768697071727374"
                                      "75767778798081828384858687888990919293949596979899";

// The two decimal digits of a value below 100 into out.
inline void TwoDigits(char* out, unsigned value) {
    std::memcpy(out, DIGIT_PAIRS + 2 * value, 2);
}

// Decimal digits with a comma in front of every group of three from the right.
std::string GroupThousands(std::int64_t value);

// A sum of 64-bit byte counts that cannot overflow (the totals of the listing
// and of the drive report), and its text as GroupThousands writes it.
using ByteTotal = __int128;
std::string GroupThousandsWide(ByteTotal value);

} // namespace luma::lister
