// The DOS drives of the host: C: is "/", D: to Z: the other mounted file
// systems that count as disks, in mount-table order.
#pragma once

#include <cstdint>
#include <optional>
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
    // False only for the host's drive C as a path is placed on it, before
    // anything asked what its mount is: fsType, source and the device
    // numbers are then empty, and Described() gives them.
    bool described = true;
};

// The host's drive table, read only as far as it is asked for. Most runs
// list a directory on the mount at "/", and so need drive C alone: one
// statmount of that mount, where the whole table asks the kernel about
// every mount (some 100 us at 21 mounts, a tenth of a small listing). What
// it hands out stays where it is for its life.
class HostDrives {
  public:
    // Every drive, the whole mount table read at the first call.
    const std::vector<DriveInfo>& All();
    // Drive C, the same as All().front().
    const DriveInfo& C();
    // nullptr when no such drive; the letter is taken without regard to case.
    // Drive C may come undescribed.
    const DriveInfo* Find(char letter);
    // The drive of a path without links, "." or ".." (as getcwd gives it):
    // C when the path lies on the very mount at "/", with no mount point
    // on the way (undescribed, as its letter and root are all a path's
    // place needs); otherwise the drive whose mount point is its longest
    // prefix.
    const DriveInfo* OfCanonicalPath(const std::string& path);
    bool WholeTableRead() const { return all_.has_value(); }

  private:
    std::optional<std::vector<DriveInfo>> all_;
    std::optional<DriveInfo> alone_; // drive C read by itself
    // Drive C before its mount is asked about: "/" whatever the mount.
    DriveInfo placedC_{'C', "/", "", "", 0, 0, false};
    bool aloneAsked_ = false;
    std::optional<std::uint64_t> rootMount_; // the ID of the mount at "/"
    bool rootMountAsked_ = false;
    std::optional<std::uint64_t> RootMount();
    // Drive C as described so far.
    const DriveInfo& CSoFar() const;
};

// The host's drives, for the whole process.
HostDrives& TheHostDrives();
// TheHostDrives().All() and .Find(letter).
const std::vector<DriveInfo>& Drives();
const DriveInfo* FindDrive(char letter);
// The drive with its mount's file system, source and device: the drive
// itself, or for an undescribed drive C, TheHostDrives().C().
const DriveInfo& Described(const DriveInfo& drive);

} // namespace luma::dos
