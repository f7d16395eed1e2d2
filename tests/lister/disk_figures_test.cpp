#include "lister/disk_figures.h"

#include <gtest/gtest.h>
#include <limits>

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
