/*
 * Gathers the host figures behind the DOS free-space and device-type answers and leaves the
 * arithmetic to the rules in disk_rules. Both DiskFreeSpaceOf overloads only choose a path; one
 * shared statvfs does the rest. DeviceTypeOf has the drive's mount filled in first, since the
 * sysfs lookup goes by device number.
 */
#include "dos/disk.h"

#include <string>

#include "common/system.h"
#include "dos/disk_rules.h"
#include "dos/host_file.h"

namespace luma::dos {

namespace {

constexpr std::uint32_t SECTOR = 512;
constexpr std::uint8_t QUERY_FAILED = 0xFF;
constexpr std::uint32_t FLOPPY_MAJOR = 2;

// What sysfs tells of a drive's block device.
struct BlockDevice {
    bool removable = false;
    std::uint64_t bytes = 0;
};

// Removable flag and size of a block device, from sysfs; a partition takes
// the flag of its disk.
BlockDevice BlockDeviceFacts(const DriveInfo& drive) {
    // A floppy controller's drive counts as removable even when sysfs gives no flag.
    BlockDevice device{drive.deviceMajor == FLOPPY_MAJOR, 0};
    const std::string base = "/sys/dev/block/" + std::to_string(drive.deviceMajor) + ":" +
                             std::to_string(drive.deviceMinor);
    std::optional<std::uint64_t> removable = ReadHostNumber((base + "/removable").c_str());
    // A partition's directory has no such file; the kernel follows the link in base first, so ".."
    // is the directory of the whole disk.
    if (!removable) removable = ReadHostNumber((base + "/../removable").c_str());
    if (removable) device.removable = device.removable || *removable != 0;
    // sysfs counts 512-byte units whatever the device's own block size: 2880 gives 1474560 bytes,
    // a 1.44M floppy. Unread, the size stays 0, which matches no floppy.
    if (const std::optional<std::uint64_t> sectors = ReadHostNumber((base + "/size").c_str()))
        device.bytes = *sectors * SECTOR;
    return device;
}

} // namespace

namespace {

DiskFreeSpace DiskFreeSpaceAt(const std::string& hostPath) {
    const sys::Result<struct statvfs> figures = sys::StatVfs(hostPath.c_str());
    if (!figures.Ok()) return DiskFreeSpace{INVALID_DRIVE, 0, 0, 0};
    return DiskFreeSpaceFromCounts(figures.value.f_frsize, figures.value.f_blocks,
                                   figures.value.f_bavail);
}

} // namespace

DiskFreeSpace DiskFreeSpaceOf(const DriveInfo* drive) {
    if (drive == nullptr) return DiskFreeSpace{INVALID_DRIVE, 0, 0, 0};
    return DiskFreeSpaceAt(drive->mountPoint);
}

DiskFreeSpace DiskFreeSpaceOf(const Location& where) {
    if (where.drive == nullptr) return DiskFreeSpace{INVALID_DRIVE, 0, 0, 0};
    return DiskFreeSpaceAt(where.hostDirectory ? *where.hostDirectory : where.drive->mountPoint);
}

std::uint8_t DeviceTypeOf(const HostDrives& drives, const DriveInfo* drive) {
    if (drive == nullptr) return QUERY_FAILED;
    // Drive C may come with an empty fsType and major 0, which would pass for a hard disk whatever
    // is mounted there.
    const DriveInfo& info = drives.WithMount(*drive);
    const BlockDevice device = info.deviceMajor != 0 ? BlockDeviceFacts(info) : BlockDevice{};
    return DeviceTypeFor(info.fsType, device.removable, device.bytes);
}

} // namespace luma::dos
