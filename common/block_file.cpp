#include "common/block_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace luma {

bool BlockFile::Open(const std::string& path, Mode mode) {
    Close();
    error_ = 0;
    int flags = (mode == Mode::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    fd_ = ::open(path.c_str(), flags);
    if (fd_ < 0) Fail(errno);
    return !Failed();
}

void BlockFile::Fail(int error) {
    if (error_ == 0) error_ = error != 0 ? error : EIO;
}

bool BlockFile::Seek(std::uint64_t position) {
    if (Failed()) return false;
    if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) Fail(errno);
    return !Failed();
}

// Moves `count` bytes with `step` (read or write), resuming after short
// transfers and interrupts; a transfer of nothing counts as a failure.
template <typename Step> bool BlockFile::Transfer(std::size_t count, Step step) {
    std::size_t done = 0;
    while (!Failed() && done < count) {
        const ssize_t moved = step(done);
        if (moved < 0 && errno == EINTR) continue;
        if (moved <= 0) {
            Fail(moved < 0 ? errno : EIO);
            break;
        }
        done += static_cast<std::size_t>(moved);
    }
    return !Failed();
}

bool BlockFile::Read(void* buffer, std::size_t count) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    if (!Transfer(count, [&](std::size_t done) { return ::read(fd_, bytes + done, count - done); }))
        std::memset(buffer, 0, count);
    return !Failed();
}

bool BlockFile::Write(const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    return Transfer(count,
                    [&](std::size_t done) { return ::write(fd_, bytes + done, count - done); });
}

void BlockFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

SettingsBlock ReadSettingsBlock(BlockFile& file) {
    SettingsBlock block;
    file.Read(block.extensions.data(), block.extensions.size());
    file.Read(block.extensionColors.data(), block.extensionColors.size());
    file.Read(block.defaults.data(), block.defaults.size());
    return block;
}

bool WriteSettingsBlock(BlockFile& file, const SettingsBlock& block) {
    file.Write(block.extensions.data(), block.extensions.size());
    file.Write(block.extensionColors.data(), block.extensionColors.size());
    file.Write(block.defaults.data(), block.defaults.size());
    return !file.Failed();
}

} // namespace luma
