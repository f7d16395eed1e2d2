#include "dos/volume_label.h"

#include <cerrno>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/system.h"
#include "dos/drives.h"

#include "tests/dos/temp_dir.h"

namespace luma::dos {
namespace {

using testing::TempDir;

// A by-label directory whose links lead to stand-in device files; the
// drive's source names the device file its file system is on.
struct LabelFixture {
    TempDir tmp;
    std::string labels = tmp / "by-label";
    DriveInfo drive{'D', tmp.path(), "ext4", tmp / "disk1", 0, 0};
    const HostDrives drives{std::vector<DriveInfo>{drive}};

    LabelFixture() {
        tmp.Dir("by-label");
        tmp.File("disk1");
        tmp.File("disk2");
    }
    void Label(const std::string& name, const std::string& device) const {
        EXPECT_EQ(symlink(("../" + device).c_str(), (labels + "/" + name).c_str()), 0);
    }
};

TEST(FindVolumeLabel, FindsTheLinkThatLeadsToTheDrivesDevice) {
    LabelFixture f;
    f.Label("OTHER", "disk2");
    f.Label("My\\x20Data", "disk1");
    std::optional<std::string> label = FindVolumeLabel(f.drives, f.drive, f.labels);
    ASSERT_TRUE(label.has_value());
    EXPECT_EQ(*label, "My Data");
}

TEST(FindVolumeLabel, NothingWhenNoLinkLeadsToTheDevice) {
    LabelFixture f;
    f.Label("OTHER", "disk2");
    f.Label("BROKEN", "missing");
    EXPECT_EQ(FindVolumeLabel(f.drives, f.drive, f.labels), std::nullopt);
    EXPECT_EQ(FindVolumeLabel(f.drives, f.drive, f.tmp / "no-such-directory"), std::nullopt);
}

// The label's status reads go through the system seam: a stat that fails,
// the link's or then its device file's, leaves the label unfound, and the
// drive shows no label.
TEST(FindVolumeLabel, AFailedStatFindsNoLabel) {
    LabelFixture f;
    f.Label("DATA", "disk1");
    ASSERT_EQ(FindVolumeLabel(f.drives, f.drive, f.labels), "DATA");
    for (const int skip : {0, 1}) {
        sys::FaultScope faults({{sys::Call::stat, skip, EACCES, 0, 1}});
        EXPECT_EQ(FindVolumeLabel(f.drives, f.drive, f.labels), std::nullopt) << "stat " << skip;
    }
}

// Drive C as a path was placed on it knows only its letter and root; a
// label that could be its own is matched against what its mount is.
TEST(FindVolumeLabel, AnUndescribedDriveCIsMatchedAsItsMountIs) {
    const HostDrives host;
    const DriveInfo& c = host.WithMount(DriveInfo{'C', "/", "", "", 0, 0, false});
    if (c.source.empty() || c.source[0] != '/' || access(c.source.c_str(), F_OK) != 0)
        GTEST_SKIP() << "the mount at / has no device file here";
    TempDir tmp;
    tmp.Dir("by-label");
    ASSERT_EQ(symlink(c.source.c_str(), (tmp / "by-label/ROOT").c_str()), 0);
    const DriveInfo undescribed{'C', "/", "", "", 0, 0, false};
    EXPECT_EQ(FindVolumeLabel(host, undescribed, tmp / "by-label"), "ROOT");
}

TEST(LabelSearchName, UpperCasesCutsToElevenAndSplitsAfterEight) {
    EXPECT_EQ(LabelSearchName("data"), "DATA");
    EXPECT_EQ(LabelSearchName("abcdefgh"), "ABCDEFGH");
    EXPECT_EQ(LabelSearchName("abcdefghi"), "ABCDEFGH.I");
    EXPECT_EQ(LabelSearchName("Ubuntu 22.04.3 LTS amd64"), "UBUNTU 2.2.0");
    EXPECT_EQ(LabelSearchName("caf\xC3\xA9"), "CAF\x90");
}

// udev's escapes decoded give control bytes; none may reach the screen.
TEST(LabelSearchName, HoldsNoControlByte) {
    EXPECT_EQ(LabelSearchName(DecodeUdevName("A\\x0dB\\x07C\\x08D")), "A_B_C_D");
    EXPECT_EQ(LabelSearchName(std::string("\x1b[2J\x00\x0a\x1f", 7)), "_[2J___");
}

TEST(DecodeUdevName, DecodesHexEscapesOnly) {
    EXPECT_EQ(DecodeUdevName("My\\x20Disk"), "My Disk");
    EXPECT_EQ(DecodeUdevName("a\\x2fb"), "a/b");
    EXPECT_EQ(DecodeUdevName("back\\slash\\x"), "back\\slash\\x");
    EXPECT_EQ(DecodeUdevName("\\xZZ"), "\\xZZ");
}

} // namespace
} // namespace luma::dos
