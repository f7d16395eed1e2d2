#include "dos/drives.h"

#include <cerrno>
#include <climits>
#include <optional>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/system.h"
#include "dos/host_view.h"
#include "dos/mount_table.h"
#include "temp_dir.h"

namespace luma::dos {
namespace {

void ExpectSameDrive(const DriveInfo& got, const DriveInfo& want) {
    EXPECT_EQ(got.letter, want.letter);
    EXPECT_EQ(got.mountPoint, want.mountPoint);
    EXPECT_EQ(got.fsType, want.fsType);
    EXPECT_EQ(got.source, want.source);
    EXPECT_EQ(got.deviceMajor, want.deviceMajor);
    EXPECT_EQ(got.deviceMinor, want.deviceMinor);
}

bool KernelTellsMountIds() {
    return sys::MountIdOf("/").Ok();
}

// A listing on the mount at "/" names drive C alone, and asks nothing of
// the other mounts: drive C read by itself is drive C of the whole table.
TEST(HostDrives, APathOnTheRootMountNeedsOnlyDriveC) {
    if (!KernelTellsMountIds()) GTEST_SKIP() << "no unique mount IDs here (Linux 6.8 on)";
    HostDrives drives;
    const DriveInfo* c = drives.OfCanonicalPath("/");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->letter, 'C');
    EXPECT_EQ(c->mountPoint, "/");
    EXPECT_EQ(drives.Find('c'), c);
    EXPECT_FALSE(drives.WholeTableRead());

    HostDrives whole;
    ExpectSameDrive(drives.DriveCWithMount(), whole.All().front());
    EXPECT_FALSE(drives.WholeTableRead());
    EXPECT_TRUE(drives.DriveCWithMount().mountKnown);
    EXPECT_EQ(whole.Find('C'), &whole.All().front());
    // Once the table is read, drive C is the one it holds.
    EXPECT_EQ(whole.OfCanonicalPath("/"), &whole.All().front());
}

// Placing a path on drive C asks nothing of its mount: a statmount refused
// then is never seen. What the mount is comes when it is asked for, the same
// as the whole table's.
TEST(HostDrives, DriveCIsDescribedOnlyWhenAsked) {
    if (!KernelTellsMountIds()) GTEST_SKIP() << "no unique mount IDs here (Linux 6.8 on)";
    HostDrives whole;
    const DriveInfo want = whole.All().front();
    HostDrives drives;
    const DriveInfo* placed = nullptr;
    {
        sys::FaultScope faults({{sys::Call::mounts, 2, EPERM, 0, 100}}); // after the two statx
        placed = drives.OfCanonicalPath("/");
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(drives.Find('C'), placed);
    }
    EXPECT_FALSE(drives.WholeTableRead());
    EXPECT_EQ(placed->letter, 'C');
    EXPECT_EQ(placed->mountPoint, "/");
    EXPECT_FALSE(placed->mountKnown);
    ExpectSameDrive(drives.DriveCWithMount(), want);
    EXPECT_FALSE(drives.WholeTableRead());
    // The drives that placed it tell what such a drive C's mount is; a drive
    // whose mount is known is its own answer.
    ExpectSameDrive(drives.WithMount(*placed), want);
    EXPECT_TRUE(drives.WithMount(*placed).mountKnown);
    EXPECT_EQ(&drives.WithMount(want), &want);
}

// Any other mount, and any other letter, is looked up in the whole table.
TEST(HostDrives, APathOnAnotherMountIsLookedUpInTheWholeTable) {
    if (!KernelTellsMountIds()) GTEST_SKIP() << "no unique mount IDs here (Linux 6.8 on)";
    const sys::Result<std::uint64_t> proc = sys::MountIdOf("/proc");
    if (!proc.Ok() || proc.value == sys::MountIdOf("/").value) GTEST_SKIP() << "no /proc mount";
    HostDrives drives;
    const DriveInfo* drive = drives.OfCanonicalPath("/proc");
    EXPECT_TRUE(drives.WholeTableRead());
    EXPECT_EQ(drive, DriveOfHostPath(drives.All(), "/proc"));

    HostDrives other;
    other.Find('Z');
    EXPECT_TRUE(other.WholeTableRead());
}

// A call that fails (a kernel without it, a sandbox that refuses it) leaves
// drive C to the whole table, which then comes from mountinfo where it must.
TEST(HostDrives, ARefusedCallLeavesDriveCToTheWholeTable) {
    HostDrives reference;
    const DriveInfo want = reference.All().front();
    for (const int skip : {0, 1}) { // the statx of "/", the statmount of its mount
        for (const int error : {ENOSYS, EPERM}) {
            SCOPED_TRACE("call " + std::to_string(skip) + ", errno " + std::to_string(error));
            sys::FaultScope faults({{sys::Call::mounts, skip, error, 0, 100}});
            HostDrives drives;
            ExpectSameDrive(drives.DriveCWithMount(), want);
            EXPECT_TRUE(drives.WholeTableRead());
        }
    }
}

// "Long Directory Name" in a temporary directory, the process's working
// directory while this lives: a host view of the process reads it there.
class InLongDirectory {
  public:
    InLongDirectory() {
        dir_.Dir("Long Directory Name");
        EXPECT_NE(getcwd(was_, sizeof was_), nullptr);
        EXPECT_EQ(chdir(inside_.c_str()), 0);
    }
    ~InLongDirectory() { EXPECT_EQ(chdir(was_), 0); }
    InLongDirectory(const InLongDirectory&) = delete;
    InLongDirectory& operator=(const InLongDirectory&) = delete;
    const std::string& Path() const { return inside_; }

  private:
    testing::TempDir dir_;
    const std::string inside_ = dir_ / "Long Directory Name";
    char was_[PATH_MAX] = {};
};

// The host's own view places its working directory as a view over the
// whole table does.
TEST(HostDrives, TheHostViewPlacesItsWorkingDirectoryAsTheWholeTableDoes) {
    const InLongDirectory inside;
    const HostView host = HostView::FromHost();
    char canonical[PATH_MAX];
    ASSERT_NE(realpath(inside.Path().c_str(), canonical), nullptr);
    const HostView reference(HostDriveTable(), canonical);
    EXPECT_EQ(host.CurrentDrive(), reference.CurrentDrive());
    EXPECT_EQ(host.CurrentDirectory(host.CurrentDrive()),
              reference.CurrentDirectory(reference.CurrentDrive()));
    EXPECT_EQ(host.WorkingHostPath(), reference.WorkingHostPath());
    EXPECT_NE(host.CurrentDirectory(host.CurrentDrive()).find("\\LONGDI~1"), std::string::npos);
}

// A working directory without a path (getcwd fails: it was removed, or the
// call was refused) is placed where /proc/self/cwd says it was, less the
// kernel's " (deleted)": its DOS path stays, and it has no host path.
TEST(HostView, AWorkingDirectoryWithoutAPathIsPlacedWhereItWas) {
    const InLongDirectory inside;
    std::optional<HostView> refused;
    {
        sys::FaultScope faults({{sys::Call::path, 0, EACCES, 0, 1}}); // getcwd, not readlink
        refused.emplace(HostView::FromHost());
    }
    ASSERT_EQ(rmdir(inside.Path().c_str()), 0);
    const HostView removed = HostView::FromHost();
    for (const HostView* view : std::initializer_list<const HostView*>{&*refused, &removed}) {
        const std::string directory = view->CurrentDirectory(view->CurrentDrive());
        EXPECT_TRUE(directory.ends_with("\\LONGDI~1")) << directory;
        EXPECT_EQ(view->WorkingHostPath(), "");
    }
    EXPECT_EQ(refused->CurrentDirectory(refused->CurrentDrive()),
              removed.CurrentDirectory(removed.CurrentDrive()));
}

} // namespace
} // namespace luma::dos
