// The size and the free space of a drive, from the four answers of the DOS
// disk-free-space request. Results: the byte count, -1 for a drive that does
// not exist, or DISK_GIG_PLUS, the "1 Gig+" mark.
#pragma once

#include <cstdint>

namespace luma::lister {

inline constexpr std::int64_t DISK_NO_DRIVE = -1;
inline constexpr std::int64_t DISK_GIG_PLUS = 1;

// The bytes of `clusters` clusters (the drive's total for its size, its
// free ones for its free space), from the answers; products are 64-bit.
std::int64_t DiskBytesOf(std::uint32_t sectorsPerCluster, std::uint32_t bytesPerSector,
                         std::uint32_t clusters);

// drive: 0 the current drive, 1 A, 2 B, 3 C ...
std::int64_t DiskSize(std::uint8_t drive);
std::int64_t DiskFree(std::uint8_t drive);

} // namespace luma::lister
