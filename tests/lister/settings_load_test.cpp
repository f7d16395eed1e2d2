#include "lister/settings_load.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "common/system.h"
#include "temp_dir.h"

using namespace luma;
using enum luma::DefaultsByte;
using namespace luma::lister;

namespace {

std::vector<char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A block unlike the shipped one in every part.
SettingsBlock Custom() {
    SettingsBlock block = ShippedSettings();
    block.SetExtensionText(0, "ZZZ");
    block.extensionColors[0] = 0x4F;
    block[normalTextColor] = 0x2B;
    return block;
}

class SettingsLoadTest : public ::testing::Test {
  protected:
    // A copy of the built lister holding `block`, cut to `length` bytes (all
    // of it for 0).
    std::string Copy(std::size_t length, const SettingsBlock& block = ShippedSettings()) {
        std::vector<char> bytes = ReadAll(LUMA_BIN_DIR "/lumalst");
        if (bytes.size() < SETTINGS_END) return {};
        const auto image = block.Bytes();
        std::copy(image.begin(), image.end(), bytes.begin() + SETTINGS_OFFSET);
        if (length != 0) bytes.resize(length);
        const std::string path = (dir_ / ("lumalst." + std::to_string(length))).string();
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    luma::lister::testing::TempDirectory temp_;
    const std::filesystem::path& dir_ = temp_.Path();
};

} // namespace

TEST_F(SettingsLoadTest, BuiltListerCarriesTheShippedBlock) {
    const std::string path = Copy(0);
    if (path.empty()) GTEST_SKIP() << "build/bin/lumalst not built";
    EXPECT_EQ(LoadSettingsFrom(path), ShippedSettings());
    EXPECT_EQ(LoadSettingsFrom(Copy(0, Custom())), Custom());
}

// What cannot be read is the shipped settings, never zeros: a part cut
// short, and every part after it, come from the shipped block.
TEST_F(SettingsLoadTest, WhatCannotBeReadIsShipped) {
    if (Copy(0).empty()) GTEST_SKIP() << "build/bin/lumalst not built";
    const SettingsBlock shipped = ShippedSettings();
    const SettingsBlock custom = Custom();
    SettingsBlock firstTwo = custom;
    firstTwo.defaults = shipped.defaults;
    SettingsBlock firstOne = firstTwo;
    firstOne.extensionColors = shipped.extensionColors;
    struct Case {
        std::size_t length;
        const SettingsBlock* expected;
    } cases[] = {
        {1000, &shipped},
        {SETTINGS_OFFSET, &shipped},
        {SETTINGS_OFFSET + 60, &shipped},
        {15267, &firstOne},
        {15280, &firstOne},
        {15297, &firstTwo},
        {15343, &firstTwo},
        {15344, &custom},
    };
    for (const auto& c : cases) {
        const std::string path = Copy(c.length, custom);
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        const SettingsBlock block = LoadSettingsFrom(path);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(block, *c.expected) << c.length;
    }
    EXPECT_EQ(LoadSettingsFrom((dir_ / "missing").string()), shipped);
    // Unreadable for its user (the superuser reads anyway: then it is the
    // file's own block).
    const std::string locked = Copy(0, custom);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_exec);
    EXPECT_EQ(LoadSettingsFrom(locked), geteuid() == 0 ? custom : shipped);
}

// A program that is not the lister carries no placed block in its image.
TEST(SettingsImage, ATestProgramHasNone) {
    EXPECT_FALSE(LoadSettingsFromImage().has_value());
}

TEST_F(SettingsLoadTest, AReadOnlyCopyIsRead) {
    const std::string path = Copy(0);
    if (path.empty()) GTEST_SKIP() << "build/bin/lumalst not built";
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_EQ(LoadSettingsFrom(path), ShippedSettings());
}

TEST_F(SettingsLoadTest, AnInterruptedOrShortReadStillReadsTheWholeBlock) {
    const std::string path = Copy(0);
    if (path.empty()) GTEST_SKIP() << "build/bin/lumalst not built";
    sys::FaultScope faults{{sys::Call::pread, 0, EINTR, 0, 2}, {sys::Call::pread, 0, 0, 100, 1}};
    EXPECT_EQ(LoadSettingsFrom(path), ShippedSettings());
}

TEST_F(SettingsLoadTest, AReadThatFailsPartWayGivesTheShippedPartsFromThatPartOn) {
    if (Copy(0).empty()) GTEST_SKIP() << "build/bin/lumalst not built";
    const std::string path = Copy(0, Custom());
    // 130 bytes arrive, then the device fails: the extensions are read, the
    // colours and the defaults are the shipped ones.
    sys::FaultScope faults{{sys::Call::pread, 0, 0, 130, 1}, {sys::Call::pread, 0, EIO, 0, 1}};
    SettingsBlock expected = ShippedSettings();
    expected.extensions = Custom().extensions;
    ASSERT_NE(expected, Custom());
    EXPECT_EQ(LoadSettingsFrom(path), expected);
}
