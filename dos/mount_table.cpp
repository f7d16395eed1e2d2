/*
 * Turns mount table text into entries, decides which of them count as disks, and maps the chosen
 * ones to DOS drive letters. ParseMountInfo produces the entries, BuildDriveTable filters them
 * through IsDiskLike and numbers them in table order, and DriveOfLetter and DriveOfHostPath search
 * the finished list. The file system name lists drive the filtering, and the order in which
 * IsDiskLike consults them matters. The code keeps no mutable state of its own: callers own the
 * vectors, and the lookups return pointers into them that last only while the vector is unchanged.
 */
#include "dos/mount_table.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <utility>

namespace luma::dos {

namespace {

// These count as disks by name alone, because some of them, such as btrfs and zfs, report major 0
// and would fail the device test that ends IsDiskLike.
constexpr std::array<std::string_view, 25> BLOCK_FILE_SYSTEMS = {
    "ext2",  "ext3",    "ext4",     "xfs",    "btrfs",    "vfat", "msdos",    "exfat", "ntfs",
    "ntfs3", "fuseblk", "f2fs",     "jfs",    "reiserfs", "hfs",  "hfsplus",  "apfs",  "iso9660",
    "udf",   "zfs",     "bcachefs", "nilfs2", "minix",    "ufs",  "virtiofs",
};

// The "fuse." names here are accepted before IsDiskLike turns down every other type with that
// prefix.
constexpr std::array<std::string_view, 15> NETWORK_FILE_SYSTEMS = {
    "nfs",        "nfs4",        "cifs",      "smb3",      "smbfs",
    "ncpfs",      "afs",         "ceph",      "glusterfs", "9p",
    "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "davfs",     "fuse.glusterfs",
};

// Read-only package images on loop devices (snaps and the like), not disks.
constexpr std::array<std::string_view, 2> IMAGE_FILE_SYSTEMS = {"squashfs", "erofs"};

// Judged by mount point rather than by name: a tmpfs on /mnt/ram is a disk, one on /run/user is
// not.
constexpr std::array<std::string_view, 2> RAM_FILE_SYSTEMS = {"tmpfs", "ramfs"};

// The kernel's own file systems: never disks, whatever device numbers a
// mount table line gives them.
constexpr std::array<std::string_view, 21> KERNEL_FILE_SYSTEMS = {
    "proc",      "sysfs",      "cgroup",     "cgroup2", "devpts",   "mqueue",   "debugfs",
    "tracefs",   "securityfs", "pstore",     "bpf",     "configfs", "fusectl",  "binfmt_misc",
    "hugetlbfs", "autofs",     "rpc_pipefs", "nsfs",    "efivarfs", "devtmpfs", "selinuxfs"};

// Their magic numbers (linux/magic.h). devtmpfs has tmpfs's, so it is asked
// for its name like any RAM file system.
constexpr std::array<KernelFileSystem, 19> KERNEL_MAGICS = {{
    {0x9fa0, "proc"},          {0x62656572, "sysfs"},       {0x27e0eb, "cgroup"},
    {0x63677270, "cgroup2"},   {0x1cd1, "devpts"},          {0x19800202, "mqueue"},
    {0x64626720, "debugfs"},   {0x74726163, "tracefs"},     {0x73636673, "securityfs"},
    {0x6165676c, "pstore"},    {0xcafe4a11, "bpf"},         {0x62656570, "configfs"},
    {0x65735543, "fusectl"},   {0x42494e4d, "binfmt_misc"}, {0x958458f6, "hugetlbfs"},
    {0x0187, "autofs"},        {0x6e736673, "nsfs"},        {0xde5e81e4, "efivarfs"},
    {0xf97cff8c, "selinuxfs"},
}};

// Where the system keeps RAM file systems of its own (/run, /dev/shm ...).
constexpr std::array<std::string_view, 4> SYSTEM_TREES = {"/dev", "/run", "/sys", "/proc"};

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& set, std::string_view value) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

// A prefix counts only at a component boundary: "/run/x" is under "/run", but "/running" is not,
// since the byte after the prefix is 'n'. The root needs its own case because its slash is already
// the separator, so "/home" would fail the boundary test.
bool IsUnder(std::string_view path, std::string_view tree) {
    if (tree == "/") return !path.empty() && path[0] == '/';
    return path.substr(0, tree.size()) == tree &&
           (path.size() == tree.size() || path[tree.size()] == '/');
}

// Mount table fields escape space, tab, newline and backslash as \ooo.
std::string Unescape(std::string_view field) {
    if (field.find('\\') == std::string_view::npos) return std::string(field);
    std::string out;
    out.reserve(field.size());
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Needs three octal digits after the backslash; anything else, including a backslash near
        // the end, is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) &&
            octal(field[i + 2]) && octal(field[i + 3])) {
            int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            // "\040" gives 0*64 + 4*8 + 0 = 32, a space. Three digits can reach 511, so values
            // from "\400" up do not fit a byte and stay literal.
            if (value < 256) {
                out.push_back(static_cast<char>(value));
                // Skips the digits; the loop's own increment passes the backslash.
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

// The fields of one line into `fields` (reused from line to line).
void Fields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        // Trailing spaces leave an empty run, which is no field. The views point into the line's
        // text and must not outlive it.
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
}

std::optional<std::uint32_t> ParseNumber(std::string_view text) {
    // Nine digits reach at most 999999999, which fits 32 bits, so the sum below cannot overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

} // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
    std::vector<MountEntry> mounts;
    std::vector<std::string_view> f;
    f.reserve(16);
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline must empty the text here: npos + 1 wraps to 0 and the loop
        // would never end.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

        // id parent major:minor root mount-point options [optional...] - type source super-options
        Fields(line, f);
        // The number of optional fields varies, so type and source are found relative to the lone
        // "-". It must come after the six fixed fields and have at least two fields behind it.
        auto separator = std::find(f.begin(), f.end(), std::string_view("-"));
        if (f.size() < 6 || separator == f.end() || separator - f.begin() < 6 ||
            f.end() - separator < 3) {
            continue;
        }
        std::string_view device = f[2];
        std::size_t colon = device.find(':');
        if (colon == std::string_view::npos) continue;
        const std::optional<std::uint32_t> major = ParseNumber(device.substr(0, colon));
        const std::optional<std::uint32_t> minor = ParseNumber(device.substr(colon + 1));
        if (!major || !minor) continue;
        MountEntry m;
        m.major = *major;
        m.minor = *minor;
        m.root = Unescape(f[3]);
        m.mountPoint = Unescape(f[4]);
        m.fsType = Unescape(separator[1]);
        m.source = Unescape(separator[2]);
        if (m.mountPoint.empty() || m.mountPoint[0] != '/') continue;
        mounts.push_back(std::move(m));
    }
    return mounts;
}

std::span<const KernelFileSystem> KernelFileSystemMagics() {
    return KERNEL_MAGICS;
}

bool IsKernelFileSystemMagic(std::uint64_t magic) {
    return std::any_of(KERNEL_MAGICS.begin(), KERNEL_MAGICS.end(),
                       [&](const KernelFileSystem& k) { return k.magic == magic; });
}

bool IsNetworkFileSystem(std::string_view fsType) {
    return OneOf(NETWORK_FILE_SYSTEMS, fsType);
}

bool IsDiskLike(const MountEntry& mount) {
    if (OneOf(KERNEL_FILE_SYSTEMS, mount.fsType)) return false;
    if (OneOf(BLOCK_FILE_SYSTEMS, mount.fsType) || IsNetworkFileSystem(mount.fsType)) return true;
    if (OneOf(RAM_FILE_SYSTEMS, mount.fsType)) {
        return std::none_of(SYSTEM_TREES.begin(), SYSTEM_TREES.end(),
                            [&](std::string_view tree) { return IsUnder(mount.mountPoint, tree); });
    }
    // Must precede the device test, which a loop device's nonzero major would pass.
    if (OneOf(IMAGE_FILE_SYSTEMS, mount.fsType)) return false;
    // Some other file system on a block device is still a disk; without a
    // device behind it (major 0) it is one of the kernel's own.
    return mount.major != 0 && mount.fsType.rfind("fuse.", 0) != 0;
}

std::vector<DriveInfo> BuildDriveTable(const std::vector<MountEntry>& mounts,
                                       const std::function<bool(const std::string&)>& isDirectory) {
    std::vector<DriveInfo> drives;
    std::set<std::pair<std::uint32_t, std::uint32_t>> devices;

    const MountEntry* root = nullptr;
    for (const MountEntry& m : mounts) {
        // No break, so a later mount at "/" replaces an earlier one. The root skips the IsDiskLike
        // test, so C: exists even on an overlay.
        if (m.mountPoint == "/") root = &m;
    }
    if (root != nullptr) {
        drives.push_back({'C', "/", root->fsType, root->source, root->major, root->minor});
        devices.insert({root->major, root->minor});
    } else {
        drives.push_back({'C', "/", "", "", 0, 0});
    }

    char letter = 'D';
    for (const MountEntry& m : mounts) {
        if (letter > 'Z') break;
        if (m.mountPoint == "/" || !IsDiskLike(m)) continue;
        // A further mount of a device that already has a letter, such as a bind mount, gets none.
        if (devices.count({m.major, m.minor}) != 0) continue;
        // Tested before the device is recorded, so a single-file mount does not keep a later
        // directory mount of the same device from getting a letter.
        if (!isDirectory(m.mountPoint)) continue;
        devices.insert({m.major, m.minor});
        drives.push_back({letter++, m.mountPoint, m.fsType, m.source, m.major, m.minor});
    }
    return drives;
}

const DriveInfo* DriveOfLetter(const std::vector<DriveInfo>& drives, char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    for (const DriveInfo& d : drives) {
        if (d.letter == letter) return &d;
    }
    return nullptr;
}

const DriveInfo* DriveOfHostPath(const std::vector<DriveInfo>& drives, std::string_view hostPath) {
    const DriveInfo* best = nullptr;
    for (const DriveInfo& d : drives) {
        if (!IsUnder(hostPath, d.mountPoint)) continue;
        // With drives at "/" and "/media/usb", the path "/media/usb/a" matches both and the longer
        // mount point wins.
        if (best == nullptr || d.mountPoint.size() > best->mountPoint.size()) best = &d;
    }
    return best;
}

} // namespace luma::dos
