#include "lister/settings_load.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "common/settings_file.h"
#include "common/system.h"
#include "lister/command_line.h"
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

namespace {

// One run's settings from every layer: a block, the system file, the user
// file, the LUMALST variable, the arguments.
struct LayerCase {
    const char* what;
    bool blockShowsHidden;
    const char* system; // nullptr: no file
    const char* user;
    std::vector<std::string_view> variable, arguments;
    bool showHidden, pauseEachScreen;
};

class SettingsLayers : public ::testing::Test {
  protected:
    std::string File(const char* name, const char* text) {
        if (text == nullptr) return (temp_.Path() / name).string() + ".missing";
        const std::string path = (temp_.Path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    luma::lister::testing::TempDirectory temp_;
};

} // namespace

// Each layer over the one before: the files set, the variable and the
// arguments toggle what the layers below them gave.
TEST_F(SettingsLayers, EachLayerOverTheOneBelow) {
    const LayerCase cases[] = {
        {"block alone", false, nullptr, nullptr, {}, {}, false, true},
        {"block", true, nullptr, nullptr, {}, {}, true, true},
        {"system over block", false, "showHidden=on\n", nullptr, {}, {}, true, true},
        {"user over system", false, "showHidden=on\n", "showHidden=off\n", {}, {}, false, true},
        {"user alone", true, nullptr, "showHidden=off\npauseEachScreen=off", {}, {}, false, false},
        {"variable toggles the files' value",
         false,
         "showHidden=on\n",
         "",
         {"/H"},
         {},
         false,
         true},
        {"arguments toggle the variable's",
         true,
         "",
         "showHidden=off",
         {"/H"},
         {"/H"},
         false,
         true},
        {"a toggle in each layer",
         true,
         "pauseEachScreen=off\n",
         "showHidden=off\n",
         {"/P"},
         {"/H"},
         true,
         true},
        {"a bad line changes nothing",
         true,
         "showHidden=maybe\n",
         "pauseEachScreen\n",
         {},
         {},
         true,
         true},
    };
    for (const LayerCase& c : cases) {
        SettingsBlock block = ShippedSettings();
        block[showHidden] = c.blockShowsHidden ? 0 : 1;
        const SettingsFilePaths paths{File("system.conf", c.system), File("user.conf", c.user)};
        std::vector<std::string> messages;
        ApplySettingsFiles(block, paths, messages);
        RunOptions options;
        const ParsedArguments parsed = ApplyArguments(
            c.arguments, block, options, [](std::string_view) { return HostEntryType::missing; },
            c.variable);
        EXPECT_EQ(parsed.action, CommandAction::list) << c.what;
        EXPECT_EQ(block.On(showHidden), c.showHidden) << c.what;
        EXPECT_EQ(block.On(pauseEachScreen), c.pauseEachScreen) << c.what;
    }
}

// The user file over the system file, line by line, and the messages of
// both in that order.
TEST_F(SettingsLayers, MessagesNameEachFileAndLine) {
    const SettingsFilePaths paths{File("system.conf", "# sys\ndefaultSort=5\ndefaultSort=2\n"),
                                  File("user.conf", "defaultColumns=3\ncolumns=6\n")};
    SettingsBlock block = ShippedSettings();
    std::vector<std::string> messages;
    ApplySettingsFiles(block, paths, messages);
    EXPECT_EQ(block[defaultSort], 2);
    EXPECT_EQ(block[defaultColumns], 3);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            paths.system + ":2: defaultSort: '5' is not a choice from 0 to 4",
                            paths.user + ":2: columns: unknown setting"}));
}
