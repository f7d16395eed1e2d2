// The size and the free space of a drive, from the four answers of the DOS
// disk-free-space request. Results: the byte count, -1 for a drive that does
// not exist, or DISK_GIG_PLUS, the "1 Gig+" mark.
#pragma once

#include <cstdint>

#include "dos/drives.h"
#include "dos/host_view.h"

namespace luma::lister {

inline constexpr std::int64_t DISK_NO_DRIVE = -1;
inline constexpr std::int64_t DISK_GIG_PLUS = 1;

// The bytes of `clusters` clusters (the drive's total for its size, its
// free ones for its free space), from the answers; products are 64-bit.
std::int64_t DiskBytesOf(std::uint32_t sectorsPerCluster, std::uint32_t bytesPerSector,
                         std::uint32_t clusters);

// The size and the free space of a drive the run holds (from its view's
// table, or the one the listed location carries); none is DISK_NO_DRIVE.
std::int64_t DriveSize(const dos::DriveInfo* drive);
std::int64_t DriveFree(const dos::DriveInfo* drive);
// The free space of the file system a listed location's directory is on,
// which a mount without a letter of its own makes another than its drive's.
std::int64_t LocationFree(const dos::Location& where);

} // namespace luma::lister
