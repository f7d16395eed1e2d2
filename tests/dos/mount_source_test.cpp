#include "dos/mount_source.h"

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "common/system.h"

namespace luma::dos {
namespace {

bool IsKernelFileSystemName(const std::string& fsType) {
    for (const KernelFileSystem& k : KernelFileSystemMagics())
        if (k.name == fsType) return true;
    return false;
}

void ExpectSameMounts(const std::vector<MountEntry>& got, const std::vector<MountEntry>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(want[i].mountPoint);
        EXPECT_EQ(got[i].major, want[i].major);
        EXPECT_EQ(got[i].minor, want[i].minor);
        EXPECT_EQ(got[i].root, want[i].root);
        EXPECT_EQ(got[i].mountPoint, want[i].mountPoint);
        EXPECT_EQ(got[i].fsType, want[i].fsType);
        EXPECT_EQ(got[i].source, want[i].source);
    }
}

// The kernel's calls and /proc/self/mountinfo describe this machine's mounts
// alike, in the same order, but for the kernel's own file systems, which the
// calls leave out; so the drives are the same whichever is read.
TEST(MountSource, TheKernelCallsGiveWhatMountinfoGives) {
    const std::optional<std::vector<MountEntry>> fromCalls = MountsFromKernelCalls();
    if (!fromCalls) GTEST_SKIP() << "no listmount/statmount here (Linux 6.8 on)";
    std::vector<MountEntry> fromFile = MountsFromMountInfo();
    ASSERT_FALSE(fromFile.empty());
    std::erase_if(fromFile, [](const MountEntry& m) { return IsKernelFileSystemName(m.fsType); });
    ASSERT_FALSE(fromCalls->empty());
    ExpectSameMounts(*fromCalls, fromFile);

    const auto isDirectory = [](const std::string&) { return true; };
    const std::vector<DriveInfo> drives = BuildDriveTable(*fromCalls, isDirectory);
    const std::vector<DriveInfo> reference = BuildDriveTable(MountsFromMountInfo(), isDirectory);
    ASSERT_EQ(drives.size(), reference.size());
    for (std::size_t i = 0; i < drives.size(); ++i) {
        EXPECT_EQ(drives[i].letter, reference[i].letter);
        EXPECT_EQ(drives[i].mountPoint, reference[i].mountPoint);
        EXPECT_EQ(drives[i].fsType, reference[i].fsType);
        EXPECT_EQ(drives[i].source, reference[i].source);
    }
}

// Where a call is refused (a kernel without them, a sandbox that forbids
// them), or fails part way, the file gives the table.
TEST(MountSource, ARefusedCallFallsBackToMountinfo) {
    const std::vector<MountEntry> reference = MountsFromMountInfo();
    for (const int skip : {0, 1, 2}) { // listmount, the first and the second statmount
        for (const int error : {ENOSYS, EPERM}) {
            SCOPED_TRACE("call " + std::to_string(skip) + ", errno " + std::to_string(error));
            sys::FaultScope faults({{sys::Call::mounts, skip, error}});
            ExpectSameMounts(ReadMountTable(), reference);
        }
    }
}

} // namespace
} // namespace luma::dos
