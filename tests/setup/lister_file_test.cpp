// Opening, testing and saving the lister file, byte for byte on real files.
#include "common/settings_block.h"
#include "setup/lister_file.h"
#include "setup_fixture.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace luma;
using namespace luma::setup;
using luma::setup::testing::ListerImage;
using luma::setup::testing::MakeReadOnly;
using luma::setup::testing::MakeWritable;
using luma::setup::testing::ReadFile;
using luma::setup::testing::WriteFile;

namespace {

// A block with everything a save must keep or normalise.
SettingsBlock OddBlock() {
    SettingsBlock block = ShippedSettings();
    block[showHidden] = 0x7F;
    block[megabyteSizes] = 2;
    block[reservedFlags + 1] = 0; // a reserved flag that is on
    block[defaultSort] = 7;       // beyond its cluster
    block[reviewTimeout] = 200;
    block[reservedColor] = 0x5A;
    for (int i = 0; i < 4; ++i) block[spareColors + i] = static_cast<std::uint8_t>(0xA0 + i);
    for (int i = 0; i < 6; ++i) block[spareBytes + i] = static_cast<std::uint8_t>(0xB0 + i);
    block.extensions[4 * 12 + 3] = 'Q'; // a byte beyond an entry's length
    return block;
}

struct TempFile {
    std::string path;
    explicit TempFile(const char* name) : path(luma::setup::testing::TempPath(name)) {}
    ~TempFile() {
        MakeWritable(path);
        std::remove(path.c_str());
    }
};

} // namespace

TEST(ListerKind, Classification) {
    std::array<std::uint8_t, 2> elf{0x7F, 'E'}, mz{'M', 'Z'};
    std::array<std::uint8_t, SIGNATURE_SIZE> none{};
    EXPECT_EQ(ClassifyListerFile(SETTINGS_END, elf, SETTINGS_SIGNATURE), ListerKind::Lister);
    EXPECT_EQ(ClassifyListerFile(SETTINGS_END - 1, elf, SETTINGS_SIGNATURE), ListerKind::TooShort);
    EXPECT_EQ(ClassifyListerFile(100000, mz, none), ListerKind::DosExecutable);
    EXPECT_EQ(ClassifyListerFile(SETTINGS_END - 1, mz, none), ListerKind::TooShort);
    EXPECT_EQ(ClassifyListerFile(100000, elf, none), ListerKind::Foreign);
    std::array<std::uint8_t, 2> zm{'Z', 'M'};
    EXPECT_EQ(ClassifyListerFile(100000, zm, none), ListerKind::Foreign);
}

TEST(SaveSettings, ChangesOnlyTheBlockBytesAndNormalisesFlags) {
    TempFile f("save");
    const std::vector<std::uint8_t> before = ListerImage(OddBlock());
    WriteFile(f.path, before);

    ListerFile file;
    ASSERT_EQ(file.Open(f.path), OpenStatus::Opened);
    EXPECT_FALSE(file.ReadOnly());
    EXPECT_EQ(file.Block(), OddBlock());
    SettingsBlock block = file.Block();
    const OptionsRecord options = OptionsFromDefaults(block);
    ASSERT_EQ(SaveSettings(file, block, options), SaveStatus::Saved);
    const std::vector<std::uint8_t> after = ReadFile(f.path);
    ASSERT_EQ(after.size(), before.size());

    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) changed.push_back(i);
    const std::size_t d = SETTINGS_OFFSET + EXTENSIONS_SIZE + EXTENSION_COLORS_SIZE;
    // Only the two odd flag bytes change, to 1; everything else is as read.
    EXPECT_EQ(changed, (std::vector<std::size_t>{d + showHidden, d + megabyteSizes}));
    EXPECT_EQ(after[d + showHidden], 1);
    EXPECT_EQ(after[d + megabyteSizes], 1);
    EXPECT_EQ(after[d + reservedFlags + 1], 0);
    EXPECT_EQ(after[d + defaultSort], 7);
    EXPECT_EQ(after[d + reviewTimeout], 200);

    // Saving again writes the same bytes.
    ASSERT_EQ(SaveSettings(file, block, options), SaveStatus::Saved);
    EXPECT_EQ(ReadFile(f.path), after);
}

TEST(SaveSettings, WritesEditsAndTheOptionsRecordInPlace) {
    TempFile f("edits");
    const std::vector<std::uint8_t> before = ListerImage(ShippedSettings());
    WriteFile(f.path, before);
    ListerFile file;
    ASSERT_EQ(file.Open(f.path), OpenStatus::Opened);
    SettingsBlock block = file.Block();
    block.extensionColors[9] = 0x4E;
    block.SetExtensionText(10, "LOG");
    OptionsRecord options = OptionsFromDefaults(block);
    options.optionFlags |= 1u << 2; // Clear Screen on
    options.defaultSort = 3;
    options.fillerLength = 0;
    ASSERT_EQ(SaveSettings(file, block, options), SaveStatus::Saved);

    std::vector<std::uint8_t> expected = before;
    SettingsBlock want = ShippedSettings();
    want.extensionColors[9] = 0x4E;
    want.SetExtensionText(10, "LOG");
    want[clearScreen] = 0;
    want[defaultSort] = 3;
    want[attributeFiller] = 0;
    const auto bytes = want.Bytes();
    std::copy(bytes.begin(), bytes.end(), expected.begin() + SETTINGS_OFFSET);
    EXPECT_EQ(ReadFile(f.path), expected);
}

TEST(ListerFile, RefusesFilesThatAreNoListerAndWritesNothing) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        OpenStatus status;
    };
    std::vector<std::uint8_t> mz = ListerImage(ShippedSettings(), SETTINGS_END);
    std::fill(mz.begin() + SIGNATURE_OFFSET, mz.begin() + SETTINGS_OFFSET, 0);
    mz[0] = 'M';
    mz[1] = 'Z';
    const std::vector<std::uint8_t> shortMz(mz.begin(), mz.begin() + (SETTINGS_END - 1));
    std::vector<std::uint8_t> foreign = mz;
    foreign[0] = 'P';
    const Case cases[] = {
        {"dos", mz, OpenStatus::Opened},
        {"lister_exact", ListerImage(ShippedSettings(), SETTINGS_END), OpenStatus::Opened},
        {"lister_short", ListerImage(ShippedSettings(), SETTINGS_END - 1), OpenStatus::NotALister},
        {"dos_short", shortMz, OpenStatus::NotALister},
        {"foreign", foreign, OpenStatus::NotALister},
        {"empty", {}, OpenStatus::NotALister},
        {"tiny", {'M', 'Z'}, OpenStatus::NotALister},
    };
    for (const Case& c : cases) {
        TempFile f(c.name);
        WriteFile(f.path, c.bytes);
        ListerFile file;
        EXPECT_EQ(file.Open(f.path), c.status) << c.name;
        SettingsBlock block = ShippedSettings();
        block.extensionColors[0] = 0x99;
        const SaveStatus saved = SaveSettings(file, block, OptionsFromDefaults(block));
        if (c.status == OpenStatus::Opened) {
            EXPECT_EQ(saved, SaveStatus::Saved) << c.name;
        } else {
            EXPECT_EQ(saved, SaveStatus::WriteFailed) << c.name;
            EXPECT_EQ(ReadFile(f.path), c.bytes) << c.name << " was written";
        }
    }
}

TEST(ListerFile, MissingFileAndDirectory) {
    ListerFile file;
    EXPECT_EQ(file.Open(luma::setup::testing::TempPath("no_such_file")), OpenStatus::CannotOpen);
    EXPECT_EQ(file.Open(::testing::TempDir()), OpenStatus::NotALister);
}

TEST(ListerFile, ReadOnlyFileIsViewedAndItsSaveReported) {
    TempFile f("readonly");
    const std::vector<std::uint8_t> before = ListerImage(OddBlock());
    WriteFile(f.path, before);
    if (!MakeReadOnly(f.path)) GTEST_SKIP() << "no way to make a file read-only here";
    ListerFile file;
    EXPECT_EQ(file.Open(f.path), OpenStatus::Opened);
    EXPECT_TRUE(file.ReadOnly());
    EXPECT_EQ(file.Block(), OddBlock());
    SettingsBlock block = file.Block();
    EXPECT_EQ(SaveSettings(file, block, OptionsFromDefaults(block)), SaveStatus::ReadOnly);
    file.Close();
    EXPECT_EQ(ReadFile(f.path), before);
}

TEST(ListerFile, Messages) {
    EXPECT_EQ(SaveMessage(SaveStatus::Saved), "Configuration Saved!");
    EXPECT_NE(SaveMessage(SaveStatus::ReadOnly), SaveMessage(SaveStatus::Saved));
    EXPECT_NE(SaveMessage(SaveStatus::WriteFailed), SaveMessage(SaveStatus::Saved));
    EXPECT_EQ(OpenMessage(OpenStatus::NotALister), "Not A Lumalister File!");
}
