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
    // numbers are then empty, and HostDrives::WithMount gives them.
    bool mountKnown = true;
};

// A drive table, the host's or a fixture's. The host's is read only as far
// as it is asked for. Most runs list a directory on the mount at "/", and so
// need drive C alone: one statmount of that mount, where the whole table
// asks the kernel about every mount (some 100 us at 21 mounts, a tenth of a
// small listing). What it hands out stays where it is for its life, which is
// why it is neither copied nor moved.
class HostDrives {
  public:
    // The host's drives, read as they are asked for.
    HostDrives() = default;
    // A fixture: this whole table.
    explicit HostDrives(std::vector<DriveInfo> table) : all_(std::move(table)) {}
    HostDrives(const HostDrives&) = delete;
    HostDrives& operator=(const HostDrives&) = delete;

    // Every drive, the whole mount table read at the first call.
    const std::vector<DriveInfo>& All() const;
    // nullptr when no such drive; the letter is taken without regard to case.
    // Drive C may come with its mount unknown.
    const DriveInfo* Find(char letter) const;
    // By DOS drive number: 1 A, 2 B, 3 C ... 26 Z; nullptr for any other
    // number and for a drive that does not exist.
    const DriveInfo* OfNumber(std::uint8_t number) const;
    // The drive of a path without links, "." or ".." (as getcwd gives it):
    // C when the path lies on the very mount at "/", with no mount point
    // on the way (its mount unknown, as its letter and root are all a
    // path's place needs); otherwise the drive whose mount point is its
    // longest prefix.
    const DriveInfo* OfCanonicalPath(const std::string& path) const;
    // The drive whose mount point is the longest prefix of an absolute host
    // path as written (links and all), from the whole table.
    const DriveInfo* OfHostPath(std::string_view path) const;
    // The drive with its mount's file system, source and device: the drive
    // itself, or for drive C with its mount unknown, DriveCWithMount().
    const DriveInfo& WithMount(const DriveInfo& drive) const;
    // Drive C with what its mount is, the same as All().front(): one
    // statmount of the mount at "/" when the whole table was not read.
    const DriveInfo& DriveCWithMount() const;
    bool WholeTableRead() const { return all_.has_value(); }

  private:
    // Drive C as far as it is known: the whole table's, the one read alone,
    // or the one placed at "/".
    const DriveInfo& DriveCAsKnown() const;
    std::optional<std::uint64_t> RootMount() const;

    // A cache of what the host said: reading it changes no answer.
    mutable std::optional<std::vector<DriveInfo>> all_;
    mutable std::optional<DriveInfo> alone_; // drive C read by itself
    // Drive C before its mount is asked about: "/" whatever the mount.
    DriveInfo placedC_{'C', "/", "", "", 0, 0, false};
    mutable bool aloneAsked_ = false;
    mutable std::optional<std::uint64_t> rootMount_; // the ID of the mount at "/"
    mutable bool rootMountAsked_ = false;
};

// The host's whole drive table, read now: a view of the host's drives from
// another working directory (tests) takes it as its fixture.
std::vector<DriveInfo> HostDriveTable();

} // namespace luma::dos
