/*
 * Checks the settings block in memory and at its place inside a larger file. The block tests pin
 * the shipped bytes, the colour lookup and the flags, which are stored inverted: zero means on.
 * The file tests fill a temporary file with known bytes, open it through the sys layer and read or
 * write the block at SETTINGS_OFFSET. They then compare with the shipped settings or with the
 * filler, and remove the file.
 */
#include "common/block_file.h"
#include "common/settings_block.h"

#include "common/system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace luma;
using enum luma::DefaultsByte;

namespace {

// The process number keeps test runs side by side apart, and the name keeps the tests of one run
// apart.
std::string TempPath(const char* name) {
    return ::testing::TempDir() + "luma_" + std::to_string(::getpid()) + "_" + name;
}

// The stream closes on return, so the bytes can be read through another descriptor straight away.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(ShippedSettings, ExtensionTableAndDefaults) {
    const SettingsBlock block = ShippedSettings();
    const char* texts[] = {"EXE", "COM", "BAT", "SYS", "DOC", "TXT", "PAS", "TPU", "ARJ", "ZIP"};
    const std::uint8_t colors[] = {0x0A, 0x0D, 0x0E, 0x03, 0x0C, 0x04, 0x09, 0x01, 0x70, 0x30};
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(block.ExtensionText(i), texts[i]);
        EXPECT_EQ(block.extensionColors[i], colors[i]);
    }
    for (std::size_t i = 10; i < EXTENSION_COUNT; ++i) {
        EXPECT_EQ(block.ExtensionText(i), "");
        EXPECT_EQ(block.extensionColors[i], 0);
        // An entry takes four bytes, so entry 10 starts at byte 40. All four are checked because
        // an empty text alone need not show stray bytes.
        for (std::size_t b = 0; b < 4; ++b) EXPECT_EQ(block.extensions[i * 4 + b], 0);
    }
    const std::uint8_t defaults[DEFAULTS_SIZE] = {
        0x07, 0x01, 0x04, 0x09, 0x03, 0x0E, 0x10, 0x0D, 0x0A, 0x0C, 0x08, 0x08,
        0x30, 0x3E, 0x01, 0x01, 0x01, 0x01, 0x01, 0,    0,    1,    0,    0,
        0,    0,    0,    0,    0,    1,    1,    1,    1,    1,    1,    0,
        0,    0,    0,    1,    1,    1,    1,    1,    1,    1,    '_'};
    for (std::size_t i = 0; i < DEFAULTS_SIZE; ++i) EXPECT_EQ(block.defaults[i], defaults[i]) << i;
    EXPECT_EQ(block.AttributeFillerText(), "_");
    // The byte form must lose nothing: a block rebuilt from its own bytes equals the original.
    EXPECT_EQ(SettingsBlock::FromBytes(block.Bytes().data()), block);
}

TEST(SettingsBlock, ExtensionColorLookup) {
    SettingsBlock block = ShippedSettings();
    EXPECT_EQ(block.ExtensionColor("ZIP"), 0x30);
    EXPECT_EQ(block.ExtensionColor("XYZ"), 0x07);
    EXPECT_EQ(block.ExtensionColor("exe"), 0x07) << "texts compare with case";
    // The first match decides, even when its colour is 0.
    block.extensionColors[0] = 0;
    // Entry 12 repeats the text of entry 0, whose colour is now 0. The lookup must stop at entry 0
    // and give the fallback 0x07, not go on to find 0x0C.
    block.SetExtensionText(12, "EXE");
    block.extensionColors[12] = 0x0C;
    EXPECT_EQ(block.ExtensionColor("EXE"), 0x07);
    // An empty entry matches names without an extension.
    EXPECT_EQ(block.ExtensionColor(""), 0x07);
    // Entry 10 is the first empty one. While its colour was 0 the fallback came back; now its own
    // colour does.
    block.extensionColors[10] = 0x0C;
    EXPECT_EQ(block.ExtensionColor(""), 0x0C);
}

TEST(SettingsBlock, TogglesAndFlags) {
    SettingsBlock block;
    // Any value but zero counts as off, not just 1. Toggling 0x7F therefore gives 0, where
    // flipping the lowest bit would give 0x7E and leave the flag off.
    block[clearScreen] = 0x7F;
    EXPECT_FALSE(block.On(clearScreen));
    block.Toggle(clearScreen);
    EXPECT_EQ(block[clearScreen], 0);
    block.Toggle(clearScreen);
    EXPECT_EQ(block[clearScreen], 1);
}

// An open descriptor of `path`, closed when it goes.
sys::FileDescriptor Opened(const std::string& path, int flags) {
    sys::Result<sys::FileDescriptor> opened = sys::Open(path.c_str(), flags);
    EXPECT_TRUE(opened.Ok()) << path;
    // The value is a member of a local object, so a plain return would not move it; the move hands
    // the open descriptor to the caller.
    return std::move(opened.value);
}

TEST(BlockFile, ReadsTheThreePartsAtTheOffset) {
    const std::string path = TempPath("full");
    // The filler lies before and after the block, so a read at a wrong offset brings 0xEE into the
    // result.
    std::vector<std::uint8_t> bytes(SETTINGS_END + 100, 0xEE);
    const auto block = ShippedSettings().Bytes();
    std::copy(block.begin(), block.end(), bytes.begin() + SETTINGS_OFFSET);
    WriteFile(path, bytes);
    const sys::FileDescriptor file = Opened(path, O_RDONLY);
    EXPECT_EQ(ReadWholeSettingsBlockAt(file.Get()), ShippedSettings());
    EXPECT_EQ(ReadSettingsBlockAt(file.Get(), SettingsBlock{}), ShippedSettings());
    std::remove(path.c_str());
}

TEST(BlockFile, ShortFileZeroFillsFromTheFailedPartOn) {
    const std::string path = TempPath("short");
    // Long enough for extensions and colours, short of the defaults.
    std::vector<std::uint8_t> bytes(SETTINGS_OFFSET + 160, 0x55);
    WriteFile(path, bytes);
    const sys::FileDescriptor file = Opened(path, O_RDONLY);
    EXPECT_EQ(ReadWholeSettingsBlockAt(file.Get()), std::nullopt);
    // Unlike the whole-block read, which gives nothing for a short file, this one takes the parts
    // it cannot read from its second argument.
    SettingsBlock block = ReadSettingsBlockAt(file.Get(), SettingsBlock{});
    for (auto b : block.extensions) EXPECT_EQ(b, 0x55);
    for (auto b : block.extensionColors) EXPECT_EQ(b, 0x55);
    // A part is taken whole or not at all, so no 0x55 may turn up here.
    for (auto b : block.defaults) EXPECT_EQ(b, 0);
    // The lister takes the shipped part instead.
    block = ReadSettingsBlockAt(file.Get(), ShippedSettings());
    for (auto b : block.extensionColors) EXPECT_EQ(b, 0x55);
    EXPECT_EQ(block.defaults, ShippedSettings().defaults);
    std::remove(path.c_str());
}

TEST(BlockFile, FailedReadGivesTheUnreadBlockAndAFailedWrite) {
    const std::string path = TempPath("failing");
    WriteFile(path, std::vector<std::uint8_t>(SETTINGS_END, 0x33));
    const sys::FileDescriptor file = Opened(path, O_RDWR);
    {
        // Two failures, one for each reader. Each stops at its first failed part; had the second
        // gone on to later parts, their 0x33 bytes would show in its result.
        sys::FaultScope faults({{.call = sys::Call::pread, .error = EIO, .times = 2}});
        EXPECT_EQ(ReadWholeSettingsBlockAt(file.Get()), std::nullopt);
        EXPECT_EQ(ReadSettingsBlockAt(file.Get(), ShippedSettings()), ShippedSettings());
    }
    {
        sys::FaultScope faults({{.call = sys::Call::pwrite, .error = ENOSPC}});
        EXPECT_EQ(WriteSettingsBlockAt(file.Get(), ShippedSettings()).error, ENOSPC);
    }
    EXPECT_EQ(ReadFile(path), std::vector<std::uint8_t>(SETTINGS_END, 0x33));
    std::remove(path.c_str());
}

TEST(BlockFile, WritesOnlyTheBlockBytes) {
    const std::string path = TempPath("write");
    std::vector<std::uint8_t> bytes(SETTINGS_END + 50);
    // The pattern wraps at 256, so byte 37 holds 259 - 256 = 3. Neighbouring bytes differ, which
    // makes a shifted or overlong write visible.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    WriteFile(path, bytes);
    {
        const sys::FileDescriptor file = Opened(path, O_RDWR);
        EXPECT_TRUE(WriteSettingsBlockAt(file.Get(), ShippedSettings()).Ok());
    }
    const auto after = ReadFile(path);
    ASSERT_EQ(after.size(), bytes.size());
    const auto block = ShippedSettings().Bytes();
    for (std::size_t i = 0; i < after.size(); ++i) {
        // The end is exclusive: the byte at SETTINGS_END already belongs to the surroundings that
        // must stay as they were.
        if (i >= SETTINGS_OFFSET && i < SETTINGS_END)
            EXPECT_EQ(after[i], block[i - SETTINGS_OFFSET]);
        else
            EXPECT_EQ(after[i], bytes[i]) << i;
    }
    std::remove(path.c_str());
}

TEST(BlockFile, ReadOnlyDescriptorRefusesTheWrite) {
    const std::string path = TempPath("ro");
    WriteFile(path, std::vector<std::uint8_t>(SETTINGS_END, 1));
    const sys::FileDescriptor reader = Opened(path, O_RDONLY);
    // The refusal comes from how the descriptor was opened, not from the file's permissions, so it
    // also holds for a privileged user.
    EXPECT_EQ(WriteSettingsBlockAt(reader.Get(), ShippedSettings()).error, EBADF);
    // Reading still works, and finds the bytes.
    const std::optional<SettingsBlock> block = ReadWholeSettingsBlockAt(reader.Get());
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->defaults[0], 1);
    EXPECT_EQ(ReadFile(path), std::vector<std::uint8_t>(SETTINGS_END, 1));
    std::remove(path.c_str());
}
