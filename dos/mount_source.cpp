/*
 * Gathers the host's mounts from one of two sources. ReadMountTable tries the kernel calls first:
 * ListMounts gives the ids, and MountFromKernelCalls turns each into an entry, a none or an
 * unknown. A none is left out, but a single unknown discards the whole list and the mountinfo text
 * is parsed instead, so a table never mixes the two sources.
 */
#include "dos/mount_source.h"

#include <cerrno>

#include "common/system.h"
#include "dos/host_file.h"

namespace luma::dos {

namespace {

// The subtype is asked for here but is absent from NEEDED, since it matters only to FUSE mounts,
// which are checked for it separately.
constexpr std::uint64_t NAMES = sys::STATMOUNT_MNT_ROOT | sys::STATMOUNT_MNT_POINT |
                                sys::STATMOUNT_FS_TYPE | sys::STATMOUNT_FS_SUBTYPE |
                                sys::STATMOUNT_SB_SOURCE;
// What every mount that might be a disk must come back with.
constexpr std::uint64_t NEEDED = sys::STATMOUNT_MNT_ROOT | sys::STATMOUNT_MNT_POINT |
                                 sys::STATMOUNT_FS_TYPE | sys::STATMOUNT_SB_SOURCE;

} // namespace

MountAnswer MountFromKernelCalls(std::uint64_t id, bool oneCall) {
    using Kind = MountAnswer::Kind;
    const sys::Result<sys::MountStatus> basic =
        sys::StatMount(id, oneCall ? sys::STATMOUNT_SB_BASIC | NAMES : sys::STATMOUNT_SB_BASIC);
    // A mount that went since the list was taken is simply not there.
    if (basic.error == ENOENT) return {Kind::none};
    // The mask tells which parts the kernel filled in; without the basic part, the magic and
    // device numbers below would mean nothing.
    if (!basic.Ok() || (basic.value.mask & sys::STATMOUNT_SB_BASIC) == 0) return {Kind::unknown};
    if (IsKernelFileSystemMagic(basic.value.magic)) return {Kind::none};
    const sys::Result<sys::MountStatus> named = oneCall ? basic : sys::StatMount(id, NAMES);
    // Tested a second time because the mount can also go between the two calls.
    if (named.error == ENOENT) return {Kind::none};
    if (!named.Ok() || (named.value.mask & NEEDED) != NEEDED) return {Kind::unknown};
    const sys::MountStatus& s = named.value;
    // mountinfo names a FUSE file system with its subtype (fuse.sshfs);
    // a kernel that cannot tell the subtype leaves the file to do it.
    const bool fuse = s.fsType == "fuse" || s.fsType == "fuseblk";
    if (fuse && (s.mask & sys::STATMOUNT_FS_SUBTYPE) == 0) return {Kind::unknown};
    MountAnswer answer{Kind::entry};
    MountEntry& m = answer.entry;
    m.major = basic.value.deviceMajor;
    m.minor = basic.value.deviceMinor;
    m.root = s.root;
    m.mountPoint = s.mountPoint;
    // Type "fuse" with subtype "sshfs" becomes "fuse.sshfs", the spelling the lists in
    // mount_table.cpp are matched against.
    m.fsType = s.fsSubtype.empty() ? s.fsType : s.fsType + "." + s.fsSubtype;
    m.source = s.source;
    // ParseMountInfo drops the same mounts, which keeps the two sources alike.
    if (m.mountPoint.empty() || m.mountPoint[0] != '/') return {Kind::none};
    return answer;
}

std::optional<std::vector<MountEntry>> MountsFromKernelCalls() {
    const sys::Result<std::vector<std::uint64_t>> ids = sys::ListMounts();
    if (!ids.Ok()) return std::nullopt;
    std::vector<MountEntry> mounts;
    for (const std::uint64_t id : ids.value) {
        MountAnswer answer = MountFromKernelCalls(id);
        if (answer.kind == MountAnswer::Kind::unknown) return std::nullopt;
        if (answer.kind == MountAnswer::Kind::entry) mounts.push_back(std::move(answer.entry));
    }
    return mounts;
}

std::vector<MountEntry> MountsFromMountInfo() {
    // An unreadable file counts as empty text and so gives an empty table, not an error.
    return ParseMountInfo(ReadHostFile("/proc/self/mountinfo").value_or(""));
}

std::vector<MountEntry> ReadMountTable() {
    if (std::optional<std::vector<MountEntry>> mounts = MountsFromKernelCalls()) return *mounts;
    return MountsFromMountInfo();
}

} // namespace luma::dos
