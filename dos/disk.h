// Disk space and device type of a drive, in the form DOS gives them.
#pragma once

#include <cstdint>

namespace luma::dos {

// The four answers of the DOS get-disk-free-space request.
struct DiskFreeSpace {
    std::uint32_t sectorsPerCluster, freeClusters, bytesPerSector, totalClusters;
};

inline constexpr std::uint32_t INVALID_DRIVE = 0xFFFF;

// drive: 0 the current drive, 1 A, 2 B, 3 C ...; sectorsPerCluster is
// INVALID_DRIVE (and the rest 0) for a drive that does not exist or cannot
// be queried.
DiskFreeSpace GetDiskFreeSpace(std::uint8_t drive);

// The device type of the DOS get-device-parameters request: 5 hard disk,
// 8 optical, 0..9 the floppy kinds; 0xFF when the query fails (no such drive,
// network file systems). drive: 1 A, 3 C ...; 0 the current drive.
std::uint8_t GetDeviceType(std::uint8_t drive);

} // namespace luma::dos
