#include "lister/disk_figures.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include "dos/disk_rules.h"
#include "dos/host_view.h"
#include "dos/mount_table.h"
#include "temp_dir.h"

using namespace luma::lister;

TEST(DiskFigures, BytesFromTheFourAnswers) {
    struct Case {
        std::uint32_t sectorsPerCluster, bytesPerSector, clusters;
        std::int64_t expected;
    } cases[] = {
        {0xFFFF, 512, 1000, DISK_NO_DRIVE},
        {0xFFFF, 0, 0, DISK_NO_DRIVE},
        // A cluster count of FFFFh is the 1 Gig+ mark whatever the cluster size,
        // 64 sectors a cluster included.
        {32, 512, 0xFFFF, DISK_GIG_PLUS},
        {64, 512, 0xFFFF, DISK_GIG_PLUS},
        {1, 512, 0xFFFF, DISK_GIG_PLUS},
        // The product of the capped answer, however it is made up.
        {96, 512, 21845, DISK_GIG_PLUS}, // 1,073,725,440
        {96, 512, 21846, 1073774592},
        {4, 512, 1000, 2048000},
        {8, 512, 0, 0},
        // 64-bit products: no wrap beyond 2 GiB or 4 GiB.
        {8, 512, 1000000, 4096000000LL},
        {128, 512, 100000000, 6553600000000LL},
        // Answers no drive gives stay at the largest count instead of wrapping.
        {0xFFFE, 0xFFFFFFFF, 0xFFFFFFFF, std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiskBytesOf(c.sectorsPerCluster, c.bytesPerSector, c.clusters), c.expected)
            << c.sectorsPerCluster << " " << c.bytesPerSector << " " << c.clusters;
}

TEST(DiskFigures, HostDrives) {
    // C: is the host root and always exists; A: and B: never do.
    const luma::dos::HostDrives drives;
    EXPECT_GT(DriveSize(drives.OfNumber(3)), 1);
    EXPECT_GE(DriveFree(drives.OfNumber(3)), 0);
    EXPECT_LE(DriveFree(drives.OfNumber(3)), DriveSize(drives.OfNumber(3)));
    EXPECT_EQ(DriveSize(drives.OfNumber(1)), DISK_NO_DRIVE);
    EXPECT_EQ(DriveFree(drives.OfNumber(2)), DISK_NO_DRIVE);
    EXPECT_EQ(DriveFree(drives.OfNumber(26 + 3)), DISK_NO_DRIVE);
}

namespace {

// The free bytes of the file system at `path`, read here without the lister.
std::int64_t FreeBytesAt(const std::string& path) {
    struct statvfs figures {};
    if (statvfs(path.c_str(), &figures) != 0) return DISK_NO_DRIVE;
    const luma::dos::DiskFreeSpace space =
        luma::dos::DiskFreeSpaceFromCounts(figures.f_frsize, figures.f_blocks, figures.f_bavail);
    return DiskBytesOf(space.sectorsPerCluster, space.bytesPerSector, space.freeClusters);
}

} // namespace

// With more mounts than the letters D: to Z:, a directory on a mount left
// without a letter lies on the drive whose mount point is above it (C:
// here); its footer tells the free space of its own file system, not that
// drive's root's.
TEST(DiskFigures, AMountWithoutALetterTellsItsOwnFreeSpace) {
    struct stat root {
    }, shm{};
    if (stat("/", &root) != 0 || stat("/dev/shm", &shm) != 0 || root.st_dev == shm.st_dev)
        GTEST_SKIP() << "needs /dev/shm on a file system of its own";
    char pattern[] = "/dev/shm/llfreeXXXXXX";
    if (mkdtemp(pattern) == nullptr) GTEST_SKIP() << "cannot make a directory in /dev/shm";
    const std::string listed = pattern;

    // C: and D: to Z: taken by 23 disks; the RAM disk at /dev/shm comes last.
    luma::lister::testing::TempDirectory mounts;
    std::string table = "1 0 8:0 / / rw - ext4 /dev/sda rw\n";
    for (int i = 1; i <= 23; ++i) {
        const std::string point = (mounts.Path() / ("d" + std::to_string(i))).string();
        table += std::to_string(i + 1) + " 1 8:" + std::to_string(i) + " / " + point +
                 " rw - ext4 /dev/sdx" + std::to_string(i) + " rw\n";
    }
    table += "30 1 0:99 / /mnt/ramdisk rw - tmpfs tmpfs rw\n";
    std::vector<luma::dos::DriveInfo> drives = luma::dos::BuildDriveTable(
        luma::dos::ParseMountInfo(table), [](const std::string&) { return true; });
    ASSERT_EQ(drives.back().letter, 'Z');
    ASSERT_NE(drives.back().mountPoint, "/mnt/ramdisk");
    const luma::dos::HostView view(std::move(drives), mounts.Path().string());

    const luma::dos::Location where =
        luma::dos::HostView::WithMask(view.LocateHostDirectory(listed), "*.*");
    ASSERT_NE(where.drive, nullptr);
    EXPECT_EQ(where.drive->letter, 'C');
    ASSERT_TRUE(where.hostDirectory);
    const std::int64_t before = FreeBytesAt(listed);
    const std::int64_t got = LocationFree(where);
    const std::int64_t after = FreeBytesAt(listed);
    std::filesystem::remove(listed);
    EXPECT_TRUE(got == before || got == after) << got << " " << before;
    EXPECT_NE(got, DriveFree(where.drive));
    // A location whose directory is missing falls back on its drive's root.
    luma::dos::Location missing = where;
    missing.hostDirectory.reset();
    // Other programs write to that file system meanwhile: its free space
    // read just before or just after.
    const std::int64_t rootBefore = FreeBytesAt("/");
    const std::int64_t rootGot = LocationFree(missing);
    const std::int64_t rootAfter = FreeBytesAt("/");
    EXPECT_TRUE(rootGot == rootBefore || rootGot == rootAfter) << rootGot << " " << rootBefore;
}
