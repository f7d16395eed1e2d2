/*
 * Asks for the disk-free-space answers anew at each call and leaves the arithmetic to the disk
 * utilities: total clusters give the size, free clusters the free space.
 */
#include "lister/drive_space.h"

#include "dos/disk.h"
#include "lister/disk_utils.h"

namespace luma::lister {

std::int64_t DriveSize(const dos::DriveInfo* drive) {
    const dos::DiskFreeSpace space = dos::DiskFreeSpaceOf(drive);
    return DiskSizeOf(space.sectorsPerCluster, space.bytesPerSector, space.totalClusters);
}

std::int64_t DriveFree(const dos::DriveInfo* drive) {
    const dos::DiskFreeSpace space = dos::DiskFreeSpaceOf(drive);
    return DiskFreeOf(space.sectorsPerCluster, space.bytesPerSector, space.freeClusters);
}

} // namespace luma::lister
