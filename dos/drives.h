// The DOS drives of the host: C: is "/", D: to Z: the other mounted file
// systems that count as disks, in mount-table order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace luma::dos {

struct DriveInfo {
    char letter;            // 'C'..'Z'
    std::string mountPoint; // host path of the drive's root
    std::string fsType;     // e.g. "ext4", "iso9660", "nfs4"
    std::string source;     // the mounted device or share, e.g. "/dev/sda1"
    std::uint32_t deviceMajor = 0;
    std::uint32_t deviceMinor = 0;
};

// Read once from the mount table, then kept for the life of the process.
const std::vector<DriveInfo>& Drives();
// nullptr when no such drive; the letter is taken without regard to case.
const DriveInfo* FindDrive(char letter);

} // namespace luma::dos
