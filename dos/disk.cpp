#include "dos/disk.h"

#include <string>

#include "common/system.h"
#include "dos/disk_rules.h"
#include "dos/drives.h"
#include "dos/host_file.h"
#include "dos/host_view.h"
#include "dos/mount_table.h"

namespace luma::dos {

namespace {

constexpr std::uint32_t SECTOR = 512;
constexpr std::uint8_t QUERY_FAILED = 0xFF;
constexpr std::uint32_t FLOPPY_MAJOR = 2;

const DriveInfo* DriveOfNumber(std::uint8_t drive) {
    // Drive 0 is the working directory's.
    if (drive == 0) return FindDrive(HostView::FromHost().CurrentDrive());
    if (drive > 26) return nullptr;
    return FindDrive(static_cast<char>('A' + drive - 1));
}

// What sysfs tells of a drive's block device.
struct BlockDevice {
    bool removable = false;
    std::uint64_t bytes = 0;
};

// Removable flag and size of a block device, from sysfs; a partition takes
// the flag of its disk.
BlockDevice BlockDeviceFacts(const DriveInfo& drive) {
    BlockDevice device{drive.deviceMajor == FLOPPY_MAJOR, 0};
    const std::string base = "/sys/dev/block/" + std::to_string(drive.deviceMajor) + ":" +
                             std::to_string(drive.deviceMinor);
    std::optional<std::uint64_t> removable = ReadHostNumber((base + "/removable").c_str());
    if (!removable) removable = ReadHostNumber((base + "/../removable").c_str());
    if (removable) device.removable = device.removable || *removable != 0;
    if (const std::optional<std::uint64_t> sectors = ReadHostNumber((base + "/size").c_str()))
        device.bytes = *sectors * SECTOR;
    return device;
}

} // namespace

DiskFreeSpace GetDiskFreeSpace(std::uint8_t drive) {
    const DriveInfo* info = DriveOfNumber(drive);
    if (info == nullptr) return DiskFreeSpace{INVALID_DRIVE, 0, 0, 0};
    const sys::Result<struct statvfs> figures = sys::StatVfs(info->mountPoint.c_str());
    if (!figures.Ok()) return DiskFreeSpace{INVALID_DRIVE, 0, 0, 0};
    return DiskFreeSpaceFromCounts(figures.value.f_frsize, figures.value.f_blocks,
                                   figures.value.f_bavail);
}

std::uint8_t GetDeviceType(std::uint8_t drive) {
    const DriveInfo* found = DriveOfNumber(drive);
    if (found == nullptr) return QUERY_FAILED;
    const DriveInfo& info = Described(*found);
    const BlockDevice device = info.deviceMajor != 0 ? BlockDeviceFacts(info) : BlockDevice{};
    return DeviceTypeFor(info.fsType, device.removable, device.bytes);
}

} // namespace luma::dos
