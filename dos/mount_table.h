// The host's mount table and the rules that pick the DOS drives from it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dos/drives.h"

namespace luma::dos {

struct MountEntry {
    std::uint32_t major = 0, minor = 0;
    std::string root;       // the mounted part of the file system, "/" for all of it
    std::string mountPoint; // octal escapes (\040 and the like) decoded
    std::string fsType;
    std::string source;
};

// The lines of /proc/self/mountinfo, in order; malformed lines are skipped.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// Kernel pseudo file systems and the system's own RAM file systems are not
// disks; block devices, network shares, optical discs and RAM disks are.
bool IsDiskLike(const MountEntry& mount);

// The kernel's own file systems by their magic numbers (statfs, statmount),
// as far as they are told apart by them; each is one IsDiskLike rejects by
// its name, so a mount with one of these can be left out unasked.
struct KernelFileSystem {
    std::uint64_t magic;
    std::string_view name;
};
std::span<const KernelFileSystem> KernelFileSystemMagics();
bool IsKernelFileSystemMagic(std::uint64_t magic);

// Network file systems, whose device type query fails.
bool IsNetworkFileSystem(std::string_view fsType);

// C: is the mount at "/" (the last one there, which is the visible one);
// D: to Z: follow in mount-table order, one letter per device, leaving out
// what is not disk-like and mount points that are not directories (a mount
// of a single file).
std::vector<DriveInfo> BuildDriveTable(const std::vector<MountEntry>& mounts,
                                       const std::function<bool(const std::string&)>& isDirectory);

// The drive of a letter, taken without regard to case; nullptr when none.
const DriveInfo* DriveOfLetter(const std::vector<DriveInfo>& drives, char letter);

// The drive whose mount point is the longest whole-component prefix of
// hostPath; nullptr when none is (hostPath not absolute).
const DriveInfo* DriveOfHostPath(const std::vector<DriveInfo>& drives, std::string_view hostPath);

} // namespace luma::dos
