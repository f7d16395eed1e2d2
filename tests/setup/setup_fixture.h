// A setup program on the headless driver, editing a lister-like temp file.
#pragma once

#include "common/settings_block.h"
#include "dos/host_view.h"
#include "setup/lister_file.h"
#include "setup/setup_app.h"
#include "ui/headless_driver.h"

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <memory>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace luma::setup::testing {

inline std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "lumaset_" + std::to_string(::getpid()) + "_" + name;
}

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A lister-like file: filler bytes, the signature and the block at their
// offsets. Built whole, then cut: a short image ends inside the block.
inline std::vector<std::uint8_t> ListerImage(const SettingsBlock& block, std::size_t size = 20000) {
    std::vector<std::uint8_t> bytes(std::max<std::size_t>(size, SETTINGS_END));
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    bytes[0] = 0x7F;
    bytes[1] = 'E';
    std::copy(SETTINGS_SIGNATURE.begin(), SETTINGS_SIGNATURE.end(),
              bytes.begin() + SIGNATURE_OFFSET);
    const auto b = block.Bytes();
    std::copy(b.begin(), b.end(), bytes.begin() + SETTINGS_OFFSET);
    bytes.resize(size);
    return bytes;
}

// A block with everything a save must keep or normalise.
inline SettingsBlock OddBlock() {
    using enum DefaultsByte;
    SettingsBlock block = ShippedSettings();
    block[showHidden] = 0x7F;
    block[megabyteSizes] = 2;
    block.defaults[ByteOf(reservedFlags) + 1] = 0; // a reserved flag that is on
    block[defaultSort] = 7;                        // beyond its cluster
    block[reviewTimeout] = 200;
    block[reservedColor] = 0x5A;
    for (int i = 0; i < 4; ++i)
        block.defaults[ByteOf(spareColors) + i] = static_cast<std::uint8_t>(0xA0 + i);
    for (int i = 0; i < 6; ++i)
        block.defaults[ByteOf(spareBytes) + i] = static_cast<std::uint8_t>(0xB0 + i);
    block.extensions[4 * 12 + 3] = 'Q'; // a byte beyond an entry's length
    return block;
}

// Makes a file read-only for this process: by its mode, or for root (who may
// write any file) by the immutable flag. False when neither works here.
inline bool SetImmutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}
inline bool MakeReadOnly(const std::string& path) {
    if (::geteuid() == 0) return SetImmutable(path, true);
    return ::chmod(path.c_str(), 0444) == 0;
}
inline void MakeWritable(const std::string& path) {
    if (::geteuid() == 0) SetImmutable(path, false);
    ::chmod(path.c_str(), 0644);
}

class SetupFixture : public ::testing::Test {
  protected:
    // The program takes at most 40 characters of its argument: keep the name short.
    void SetUp() override {
        static int count = 0;
        path = TempPath(std::to_string(++count));
        ASSERT_LE(path.size(), 40u);
    }
    void TearDown() override {
        app.reset();
        file.Close();
        MakeWritable(path);
        std::remove(path.c_str());
    }

    // Writes the lister file and starts the program on it; the script queued
    // on `driver` before this runs from the start-up on.
    void Start(const SettingsBlock& block = ShippedSettings()) {
        original = ListerImage(block);
        WriteFile(path, original);
        app = std::make_unique<SetupApp>(driver, file, view);
        started = app->start(path);
        ASSERT_TRUE(started);
    }
    void Run() { app->run(); }

    // The host's DOS view, taken as the program's main takes it.
    const dos::HostView view = dos::HostView::FromHost();

    const ui::Cell& At(int x, int y) const { return driver.cell(x, y); }
    std::string Row(int y) const { return driver.text(0, y); }
    // Screen position of the first occurrence of text, {-1,-1} if none.
    ui::Point Find(const std::string& text) const {
        for (int y = 0; y < driver.screen().height(); ++y) {
            const auto x = Row(y).find(text);
            if (x != std::string::npos) return {static_cast<int>(x), y};
        }
        return {-1, -1};
    }
    bool Shows(const std::string& text) const { return Find(text).x >= 0; }
    std::string StatusText() const {
        std::string s = Row(driver.screen().height() - 1);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }

    std::string path;
    std::vector<std::uint8_t> original;
    ui::HeadlessDriver driver{80, 25};
    ListerFile file;
    std::unique_ptr<SetupApp> app;
    bool started = false;
};

} // namespace luma::setup::testing
