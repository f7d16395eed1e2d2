// Disk space and device type of a drive, in the form DOS gives them.
#pragma once

#include <cstdint>

#include "dos/drives.h"
#include "dos/host_view.h"

namespace luma::dos {

// The four answers of the DOS get-disk-free-space request.
struct DiskFreeSpace {
    std::uint32_t sectorsPerCluster, freeClusters, bytesPerSector, totalClusters;
};

inline constexpr std::uint32_t INVALID_DRIVE = 0xFFFF;

// The answers for a drive the run already holds (from its view's table, or
// the one a location carries): one statvfs of its root. sectorsPerCluster is
// INVALID_DRIVE (and the rest 0) for no drive (nullptr) or one whose query
// fails.
DiskFreeSpace DiskFreeSpaceOf(const DriveInfo* drive);
// The same for a listed location: one statvfs of the directory it names on
// the host, so that a mount below the drive's root that got no letter of
// its own (more mounts than letters) tells its own figures; the drive's
// root where the directory is missing.
DiskFreeSpace DiskFreeSpaceOf(const Location& where);

// The device type of the DOS get-device-parameters request for a drive of
// `drives`: 5 hard disk, 8 optical, 0..9 the floppy kinds; 0xFF when the
// query fails (no drive, network file systems).
std::uint8_t DeviceTypeOf(const HostDrives& drives, const DriveInfo* drive);

} // namespace luma::dos
