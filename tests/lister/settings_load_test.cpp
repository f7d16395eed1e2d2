#include "lister/settings_load.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "common/system.h"
#include "temp_dir.h"

using namespace luma;
using namespace luma::lister;

namespace {

std::vector<char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SettingsLoadTest : public ::testing::Test {
  protected:
    // A copy of the built lister cut to `length` bytes (all of it for 0).
    std::string Copy(std::size_t length) {
        std::vector<char> bytes = ReadAll(LUMA_BIN_DIR "/lumalst");
        if (bytes.size() < SETTINGS_END) return {};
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
}

TEST_F(SettingsLoadTest, ATruncatedCopyReadsZerosSilently) {
    if (Copy(0).empty()) GTEST_SKIP() << "build/bin/lumalst not built";
    const SettingsBlock shipped = ShippedSettings();
    SettingsBlock zero;
    // Cut before the block: everything zero. Inside a part: that part and every
    // later one zero.
    SettingsBlock firstTwo = shipped;
    firstTwo.defaults.fill(0);
    SettingsBlock firstOne = firstTwo;
    firstOne.extensionColors.fill(0);
    struct Case {
        std::size_t length;
        const SettingsBlock* expected;
    } cases[] = {
        {1000, &zero},      {SETTINGS_OFFSET, &zero}, {SETTINGS_OFFSET + 60, &zero},
        {15267, &firstOne}, {15280, &firstOne},       {15297, &firstTwo},
        {15343, &firstTwo},
    };
    for (const auto& c : cases) {
        const std::string path = Copy(c.length);
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        const SettingsBlock block = LoadSettingsFrom(path);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(block, *c.expected) << c.length;
    }
    EXPECT_EQ(LoadSettingsFrom((dir_ / "missing").string()), zero);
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

TEST_F(SettingsLoadTest, AReadThatFailsPartWayGivesZerosFromThatPartOn) {
    const std::string path = Copy(0);
    if (path.empty()) GTEST_SKIP() << "build/bin/lumalst not built";
    // 130 bytes arrive, then the device fails: the extensions are read, the
    // colours and the defaults are zeros.
    sys::FaultScope faults{{sys::Call::pread, 0, 0, 130, 1}, {sys::Call::pread, 0, EIO, 0, 1}};
    SettingsBlock expected = ShippedSettings();
    expected.extensionColors.fill(0);
    expected.defaults.fill(0);
    EXPECT_EQ(LoadSettingsFrom(path), expected);
}
