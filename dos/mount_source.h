// Where the mount table comes from. The kernel's listmount and statmount
// calls (Linux 6.8 on) describe a mount in a few microseconds, and only the
// mounts that might be disks are asked for their names; reading
// /proc/self/mountinfo makes the kernel write out every mount, options and
// all (some 100 us for 21 mounts here, a tenth of a small listing). Where
// the calls are missing or refused, or leave out a part, the file is read.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "dos/mount_table.h"

namespace luma::dos {

// Every mount that could be a drive, in mount-table order.
std::vector<MountEntry> ReadMountTable();

// The two sources, for the test that holds them equal. From the calls, the
// kernel's own file systems (IsKernelFileSystemMagic) are left out, and
// nullopt means they could not give the whole table.
std::optional<std::vector<MountEntry>> MountsFromKernelCalls();
std::vector<MountEntry> MountsFromMountInfo();

// One mount as the calls describe it, as MountsFromKernelCalls takes it:
// its entry; none when it went, is one of the kernel's own file systems or
// lies outside the process's root; or unknown when the calls cannot say.
// oneCall asks for everything at once, which suits a single mount; the whole
// table asks for the names only of mounts that might be disks.
struct MountAnswer {
    enum class [[nodiscard]] Kind : std::uint8_t{entry, none, unknown};
    Kind kind = Kind::unknown;
    MountEntry entry;
};
MountAnswer MountFromKernelCalls(std::uint64_t id, bool oneCall = false);

} // namespace luma::dos
