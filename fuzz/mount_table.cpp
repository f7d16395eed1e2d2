// The mount table: any text parses without fault into at most one entry a
// line, each field no longer than its line; the drives made from it are C:
// and then consecutive letters up to Z:, one per device, never a kernel
// pseudo file system; and a path below a drive's root is on that drive or on
// one mounted deeper.
#include <algorithm>
#include <set>
#include <string>

#include "dos/mount_table.h"
#include "fuzz/property.h"

namespace {

using luma::fuzz::Require;
using luma::fuzz::Show;

constexpr std::string_view PSEUDO_FILE_SYSTEMS[] = {
    "proc",      "sysfs",      "cgroup",     "cgroup2", "devpts",   "mqueue",    "debugfs",
    "tracefs",   "securityfs", "pstore",     "bpf",     "configfs", "fusectl",   "binfmt_misc",
    "hugetlbfs", "autofs",     "rpc_pipefs", "nsfs",    "efivarfs", "selinuxfs",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<luma::dos::MountEntry> mounts = luma::dos::ParseMountInfo(text);
    std::size_t longestLine = 0;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        longestLine = std::max(longestLine, rest.substr(0, end).size());
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    Require(
        mounts.size() <= static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1,
        "mounts-at-most-one-a-line", [&] { return std::to_string(mounts.size()) + " entries"; });
    for (const auto& m : mounts) {
        Require(m.root.size() <= longestLine && m.mountPoint.size() <= longestLine &&
                    m.fsType.size() <= longestLine && m.source.size() <= longestLine,
                "mount-fields-bounded", [&] { return Show(m.mountPoint) + " " + Show(m.source); });
    }

    const std::vector<luma::dos::DriveInfo> drives =
        luma::dos::BuildDriveTable(mounts, [](const std::string&) { return true; });
    Require(!drives.empty() && drives.size() <= 24 && drives[0].mountPoint == "/",
            "drives-start-at-c-root", [&] { return std::to_string(drives.size()) + " drives"; });
    std::set<std::pair<std::uint32_t, std::uint32_t>> devices;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const luma::dos::DriveInfo& d = drives[i];
        Require(d.letter == static_cast<char>('C' + i), "drive-letters-consecutive",
                [&] { return std::string(1, d.letter) + " at " + std::to_string(i); });
        // (C: without a mount at "/" stands for no device.)
        const bool device = i > 0 || !d.fsType.empty();
        Require(!device || devices.insert({d.deviceMajor, d.deviceMinor}).second,
                "drive-one-per-device",
                [&] { return std::string(1, d.letter) + ": " + Show(d.mountPoint); });
        // C: is the host root, whatever is mounted there.
        Require(i == 0 || std::find(std::begin(PSEUDO_FILE_SYSTEMS), std::end(PSEUDO_FILE_SYSTEMS),
                                    d.fsType) == std::end(PSEUDO_FILE_SYSTEMS),
                "drive-never-pseudo-file-system",
                [&] { return std::string(1, d.letter) + ": " + Show(d.fsType); });

        const std::string below = d.mountPoint + (d.mountPoint == "/" ? "" : "/") + "x";
        const luma::dos::DriveInfo* owner = luma::dos::DriveOfHostPath(drives, below);
        Require(owner != nullptr && owner->mountPoint.size() >= d.mountPoint.size(),
                "path-below-root-on-its-drive",
                [&] { return Show(below) + " not on " + std::string(1, d.letter) + ":"; });
    }
    return 0;
}
