/*
 * Checks, on fixed numbers alone, how file system block counts turn into DOS cluster figures, and
 * how a file system name, a removable flag and a capacity turn into a device type number. Nothing
 * here queries a real disk, so the results don't depend on the host.
 */
#include "dos/disk_rules.h"

#include <gtest/gtest.h>

namespace luma::dos {
namespace {

TEST(DiskFreeSpaceFromCounts, GivesTheFourAnswers) {
    struct Case {
        std::uint64_t fragment, blocks, available;
        DiskFreeSpace expected; // sectors per cluster, free, bytes per sector, total
    };
    // Counts too big for 32 bits are halved while the cluster doubles: 5368709120 blocks of 8
    // sectors become 2684354560 clusters of 16. 0xFFFFFFFF still fits and keeps 8. A zero fragment
    // size gives zero counts.
    const Case cases[] = {
        {4096, 66053021, 20929591, {8, 20929591, 512, 66053021}},
        {512, 2880, 100, {1, 100, 512, 2880}},
        {1024, 1000, 0, {2, 0, 512, 1000}},
        // 20 TiB in 4 KiB blocks: 5,368,709,120 blocks do not fit in 32 bits.
        {4096, 5368709120ull, 4294967296ull, {16, 2147483648u, 512, 2684354560u}},
        {4096, 0xFFFFFFFFull, 0xFFFFFFFFull, {8, 0xFFFFFFFFu, 512, 0xFFFFFFFFu}},
        // Fragments of less than a sector are counted in sectors.
        {256, 1000, 500, {1, 250, 512, 500}},
        {0, 1000, 500, {1, 0, 512, 0}},
    };
    for (const Case& c : cases) {
        DiskFreeSpace got = DiskFreeSpaceFromCounts(c.fragment, c.blocks, c.available);
        EXPECT_EQ(got.sectorsPerCluster, c.expected.sectorsPerCluster) << c.blocks;
        EXPECT_EQ(got.freeClusters, c.expected.freeClusters) << c.blocks;
        EXPECT_EQ(got.bytesPerSector, c.expected.bytesPerSector) << c.blocks;
        EXPECT_EQ(got.totalClusters, c.expected.totalClusters) << c.blocks;
    }
}

TEST(DiskFreeSpaceFromCounts, KeepsTheProductsOfHugeDisks) {
    // 1 PiB in 4 KiB blocks.
    std::uint64_t blocks = (1ull << 50) / 4096;
    DiskFreeSpace got = DiskFreeSpaceFromCounts(4096, blocks, blocks / 2);
    // Widened first because the product needs 64 bits: 2^50 would wrap to 0 in 32.
    EXPECT_EQ(std::uint64_t{got.sectorsPerCluster} * got.bytesPerSector * got.totalClusters,
              1ull << 50);
    EXPECT_EQ(std::uint64_t{got.sectorsPerCluster} * got.bytesPerSector * got.freeClusters,
              1ull << 49);
}

// The file system name outranks the removable flag: iso9660 gives 8 either way. For vfat, 7 takes
// both the flag and a floppy's exact capacity.
TEST(DeviceType, FollowsTheFileSystemAndTheDevice) {
    EXPECT_EQ(DeviceTypeFor("iso9660", true, 700u << 20), 8);
    EXPECT_EQ(DeviceTypeFor("udf", false, 0), 8);
    EXPECT_EQ(DeviceTypeFor("nfs4", false, 0), 0xFF);
    EXPECT_EQ(DeviceTypeFor("cifs", false, 0), 0xFF);
    EXPECT_EQ(DeviceTypeFor("ext4", false, 500ull << 30), 5);
    EXPECT_EQ(DeviceTypeFor("tmpfs", false, 0), 5);
    EXPECT_EQ(DeviceTypeFor("vfat", true, 16ull << 30), 5); // a USB stick is no floppy
    EXPECT_EQ(DeviceTypeFor("vfat", true, 1474560), 7);
    EXPECT_EQ(DeviceTypeFor("vfat", false, 1474560), 5); // not removable
}

TEST(FloppyTypeForCapacity, MapsTheClassicSizes) {
    EXPECT_EQ(FloppyTypeForCapacity(368640), 0);
    EXPECT_EQ(FloppyTypeForCapacity(327680), 0);
    EXPECT_EQ(FloppyTypeForCapacity(737280), 2);
    EXPECT_EQ(FloppyTypeForCapacity(1228800), 1);
    EXPECT_EQ(FloppyTypeForCapacity(1474560), 7);
    EXPECT_EQ(FloppyTypeForCapacity(2949120), 9);
    // Sizes match exactly: one byte over 2949120 is no floppy.
    EXPECT_EQ(FloppyTypeForCapacity(2949121), std::nullopt);
    EXPECT_EQ(FloppyTypeForCapacity(0), std::nullopt);
}

} // namespace
} // namespace luma::dos
