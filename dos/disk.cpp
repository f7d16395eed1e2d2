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

bool ReadNumber(const std::string& path, std::uint64_t& value) {
    const auto number = ReadHostNumber(path.c_str());
    if (number) value = *number;
    return number.has_value();
}

// Removable flag and size of a block device, from sysfs; a partition takes
// the flag of its disk.
void BlockDeviceFacts(const DriveInfo& drive, bool& removable, std::uint64_t& bytes) {
    removable = drive.deviceMajor == FLOPPY_MAJOR;
    bytes = 0;
    std::string base = "/sys/dev/block/" + std::to_string(drive.deviceMajor) + ":" +
                       std::to_string(drive.deviceMinor);
    std::uint64_t value = 0;
    if (ReadNumber(base + "/removable", value) || ReadNumber(base + "/../removable", value)) {
        removable = removable || value != 0;
    }
    if (ReadNumber(base + "/size", value)) bytes = value * SECTOR;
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
    bool removable = false;
    std::uint64_t bytes = 0;
    if (info.deviceMajor != 0) BlockDeviceFacts(info, removable, bytes);
    return DeviceTypeFor(info.fsType, removable, bytes);
}

} // namespace luma::dos
