#include "dos/mount_table.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace luma::dos {
namespace {

// A desktop with a container-like mix: pseudo file systems, the system's own
// tmpfs mounts, a partition mounted twice, a bind mount of a subdirectory of
// the root disk, bind mounts of single files, a network share, a DVD, a USB
// stick and a RAM disk, and a mount point with an escaped space.
constexpr const char* FIXTURE =
    "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
    "23 28 0:22 / /sys rw,relatime - sysfs sysfs rw\n"
    "24 28 0:6 / /dev rw,relatime - devtmpfs devtmpfs rw,size=123k\n"
    "26 24 0:24 / /dev/shm rw,relatime - tmpfs tmpfs rw\n"
    "27 24 0:25 / /dev/pts rw,relatime - devpts devpts rw,mode=600\n"
    "28 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "30 28 0:27 / /run rw,nosuid shared:5 - tmpfs tmpfs rw,mode=755\n"
    "31 23 0:28 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
    "32 28 8:3 / /home rw,relatime shared:2 - ext4 /dev/sda3 rw\n"
    "33 28 8:2 /srv/data /data rw,relatime - ext4 /dev/sda2 rw\n"
    "34 28 8:3 / /mnt/home-again rw,relatime - ext4 /dev/sda3 rw\n"
    "35 28 8:5 /etc/hosts /etc/hosts rw,relatime - ext4 /dev/sda5 rw\n"
    "36 28 8:5 /etc/hostname /etc/hostname rw,relatime - ext4 /dev/sda5 rw\n"
    "37 28 0:40 / /mnt/share rw,relatime - nfs4 server:/export rw\n"
    "38 28 11:0 / /media/cdrom ro,relatime - iso9660 /dev/sr0 ro\n"
    "39 28 8:17 / /media/My\\040Stick rw,relatime - vfat /dev/sdb1 rw\n"
    "40 28 0:41 / /mnt/ramdisk rw,relatime - tmpfs ramdisk rw,size=64m\n"
    "41 28 0:42 / /proc/sys/fs/binfmt_misc rw - binfmt_misc binfmt_misc rw\n"
    "42 28 7:1 / /snap/core/1 ro - squashfs /dev/loop0 ro\n"
    "43 28 0:44 / /run/user/1000 rw - tmpfs tmpfs rw\n"
    "44 28 0:45 / /mnt/fuse rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
    "garbage line\n"
    "45 28 8:6 / /var/lib/docker rw - xfs /dev/sda6 rw\n";

std::vector<DriveInfo> FixtureDrives() {
    const std::set<std::string> files = {"/etc/hosts", "/etc/hostname"};
    return BuildDriveTable(ParseMountInfo(FIXTURE),
                           [&](const std::string& path) { return files.count(path) == 0; });
}

TEST(ParseMountInfo, ReadsTheFieldsAndDecodesEscapes) {
    std::vector<MountEntry> mounts = ParseMountInfo(FIXTURE);
    ASSERT_EQ(mounts.size(), 22u); // the garbage line is skipped
    const MountEntry& root = mounts[5];
    EXPECT_EQ(root.mountPoint, "/");
    EXPECT_EQ(root.fsType, "ext4");
    EXPECT_EQ(root.source, "/dev/sda2");
    EXPECT_EQ(root.major, 8u);
    EXPECT_EQ(root.minor, 2u);
    EXPECT_EQ(mounts[9].root, "/srv/data");
    EXPECT_EQ(mounts[15].mountPoint, "/media/My Stick");
    EXPECT_EQ(mounts[14].fsType, "iso9660"); // after optional fields and the separator
}

TEST(BuildDriveTable, KeepsRealDisksInMountOrderOneLetterPerDevice) {
    std::vector<DriveInfo> drives = FixtureDrives();
    struct Expected {
        char letter;
        const char* mountPoint;
        const char* fsType;
    };
    const Expected expected[] = {
        {'C', "/", "ext4"},          // /data is the root disk again
        {'D', "/home", "ext4"},      // /mnt/home-again is the same device
        {'E', "/mnt/share", "nfs4"}, // the hosts files are single-file mounts
        {'F', "/media/cdrom", "iso9660"},
        {'G', "/media/My Stick", "vfat"},
        {'H', "/mnt/ramdisk", "tmpfs"},  // /run, /dev/shm and /run/user are the system's
        {'I', "/var/lib/docker", "xfs"}, // squashfs images (snaps) are left out
    };
    ASSERT_EQ(drives.size(), std::size(expected));
    for (std::size_t i = 0; i < drives.size(); ++i) {
        EXPECT_EQ(drives[i].letter, expected[i].letter);
        EXPECT_EQ(drives[i].mountPoint, expected[i].mountPoint);
        EXPECT_EQ(drives[i].fsType, expected[i].fsType);
    }
}

TEST(BuildDriveTable, StopsAtZ) {
    std::string text = "1 0 8:0 / / rw - ext4 /dev/sda rw\n";
    for (int i = 1; i <= 40; ++i) {
        text += std::to_string(i + 1) + " 1 8:" + std::to_string(i) + " / /mnt/d" +
                std::to_string(i) + " rw - ext4 /dev/sdx" + std::to_string(i) + " rw\n";
    }
    std::vector<DriveInfo> drives =
        BuildDriveTable(ParseMountInfo(text), [](const std::string&) { return true; });
    ASSERT_EQ(drives.size(), 24u);
    EXPECT_EQ(drives.back().letter, 'Z');
    EXPECT_EQ(drives.back().mountPoint, "/mnt/d23");
}

TEST(BuildDriveTable, KernelFileSystemsAreNoDrivesWhateverTheirDevice) {
    const std::vector<DriveInfo> drives =
        BuildDriveTable(ParseMountInfo("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                       "2 1 11:0 / /sys rw - sysfs sysfs rw\n"
                                       "3 1 8:7 / /proc rw - proc proc rw\n"
                                       "4 1 8:9 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
                                       "5 1 8:10 / /sys/fs/selinux rw - selinuxfs selinuxfs rw\n"
                                       "6 1 8:2 / /home rw - ext4 /dev/sda2 rw\n"),
                        [](const std::string&) { return true; });
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[1].mountPoint, "/home");
}

TEST(BuildDriveTable, WithoutAMountTableCIsStillTheRoot) {
    std::vector<DriveInfo> drives = BuildDriveTable({}, [](const std::string&) { return true; });
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].letter, 'C');
    EXPECT_EQ(drives[0].mountPoint, "/");
}

TEST(DriveOfHostPath, TakesTheLongestWholeComponentPrefix) {
    std::vector<DriveInfo> drives = FixtureDrives();
    auto letter = [&](const char* path) {
        const DriveInfo* d = DriveOfHostPath(drives, path);
        return d == nullptr ? '-' : d->letter;
    };
    EXPECT_EQ(letter("/"), 'C');
    EXPECT_EQ(letter("/home"), 'D');
    EXPECT_EQ(letter("/home/user/src"), 'D');
    EXPECT_EQ(letter("/homework"), 'C');
    EXPECT_EQ(letter("/media/My Stick/x"), 'G');
    EXPECT_EQ(letter("/mnt/share2"), 'C');
    EXPECT_EQ(letter("relative"), '-');
}

// A mount left out by its magic number must be one the rules would have
// refused by its name anyway, whatever device it reports.
TEST(KernelFileSystemMagics, StandForFileSystemsThatAreNeverDisks) {
    std::set<std::uint64_t> magics;
    for (const KernelFileSystem& k : KernelFileSystemMagics()) {
        SCOPED_TRACE(std::string(k.name));
        EXPECT_TRUE(magics.insert(k.magic).second) << "magic given twice";
        EXPECT_TRUE(IsKernelFileSystemMagic(k.magic));
        MountEntry m;
        m.major = 8;
        m.mountPoint = "/mnt/x";
        m.fsType = std::string(k.name);
        m.source = "/dev/sda1";
        EXPECT_FALSE(IsDiskLike(m));
    }
    // ext4, tmpfs (shared with devtmpfs) and NFS are asked for their names.
    for (const std::uint64_t asked : {0xEF53ull, 0x01021994ull, 0x6969ull})
        EXPECT_FALSE(IsKernelFileSystemMagic(asked));
}

} // namespace
} // namespace luma::dos
