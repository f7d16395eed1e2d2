#include "dos/disk.h"

#include <cerrno>
#include <vector>

#include <gtest/gtest.h>

#include "common/system.h"
#include "dos/drives.h"

namespace luma::dos {
namespace {

// The free-space query is one statvfs of the drive's root, through the
// system seam: when it fails, whatever the reason, the answers are those of
// a drive that cannot be queried, as they are for no drive at all.
TEST(DiskFreeSpaceOf, AFailedStatvfsAnswersAsNoDrive) {
    const HostDrives host;
    const DriveInfo* c = host.Find('C');
    ASSERT_NE(c, nullptr);
    ASSERT_NE(DiskFreeSpaceOf(c).sectorsPerCluster, INVALID_DRIVE);
    for (const int error : {EACCES, EIO, ENOSYS}) {
        sys::FaultScope faults({{sys::Call::statvfs, 0, error, 0, 1}});
        const DiskFreeSpace failed = DiskFreeSpaceOf(c);
        EXPECT_EQ(failed.sectorsPerCluster, INVALID_DRIVE) << error;
        EXPECT_EQ(failed.freeClusters, 0u) << error;
        EXPECT_EQ(failed.bytesPerSector, 0u) << error;
        EXPECT_EQ(failed.totalClusters, 0u) << error;
    }
    EXPECT_EQ(DiskFreeSpaceOf(nullptr).sectorsPerCluster, INVALID_DRIVE);
}

// The device type is a question to the table the drive came from: a drive
// C placed without its mount is answered by that table's drive C.
TEST(DeviceTypeOf, AsksTheDrivesOwnTable) {
    const HostDrives drives{std::vector<DriveInfo>{{'C', "/", "iso9660", "", 0, 0},
                                                   {'D', "/mnt/d", "ext4", "", 0, 0},
                                                   {'E', "/mnt/e", "nfs4", "srv:/e", 0, 0}}};
    const DriveInfo placedC{'C', "/", "", "", 0, 0, false};
    struct Case {
        const DriveInfo* drive;
        std::uint8_t type;
    } cases[] = {
        {drives.Find('C'), 8},    {&placedC, 8},   {drives.Find('D'), 5},
        {drives.Find('E'), 0xFF}, {nullptr, 0xFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceTypeOf(drives, c.drive), c.type)
            << (c.drive != nullptr ? c.drive->letter : '-') << c.drive;
    }
}

} // namespace
} // namespace luma::dos
