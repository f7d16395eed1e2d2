#include "common/block_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace luma {

bool BlockFile::Open(const std::string& path, Mode mode) {
    Close();
    error_ = 0;
    position_ = 0;
    sys::Result<sys::FileDescriptor> opened =
        sys::Open(path.c_str(), mode == Mode::ReadOnly ? O_RDONLY : O_RDWR);
    file_ = std::move(opened.value);
    if (!opened.Ok()) Fail(opened.error);
    return !Failed();
}

void BlockFile::Fail(int error) {
    if (error_ == 0) error_ = error != 0 ? error : EIO;
}

bool BlockFile::Seek(std::uint64_t position) {
    if (!Failed()) position_ = position;
    return !Failed();
}

bool BlockFile::Read(void* buffer, std::size_t count) {
    if (!Failed()) {
        const sys::Result<std::size_t> got = sys::PReadFull(file_.Get(), buffer, count, position_);
        if (!got.Ok()) Fail(got.error);
        if (got.value < count) Fail(EIO); // the file ends too soon
        position_ += got.value;
    }
    if (Failed()) std::memset(buffer, 0, count);
    return !Failed();
}

bool BlockFile::Write(const void* buffer, std::size_t count) {
    if (Failed()) return false;
    const sys::Status wrote = sys::PWriteAll(file_.Get(), buffer, count, position_);
    if (!wrote.Ok()) Fail(wrote.error);
    position_ += count;
    return !Failed();
}

void BlockFile::Close() {
    (void)file_.Close();
}

SettingsBlock ReadSettingsBlock(BlockFile& file) {
    SettingsBlock block;
    file.Read(block.extensions.data(), block.extensions.size());
    file.Read(block.extensionColors.data(), block.extensionColors.size());
    file.Read(block.defaults.data(), block.defaults.size());
    return block;
}

SettingsBlock ReadSettingsBlockAt(int fd, const SettingsBlock& unread) {
    std::array<std::uint8_t, SETTINGS_SIZE> bytes{};
    const sys::Result<std::size_t> got =
        sys::PReadFull(fd, bytes.data(), bytes.size(), SETTINGS_OFFSET);
    // A part read only in part comes from `unread`, and so does every part
    // after it.
    const std::array<std::uint8_t, SETTINGS_SIZE> fallback = unread.Bytes();
    constexpr std::size_t PART_STARTS[] = {0, EXTENSIONS_SIZE,
                                           EXTENSIONS_SIZE + EXTENSION_COLORS_SIZE, SETTINGS_SIZE};
    for (std::size_t i = 0; i + 1 < std::size(PART_STARTS); ++i) {
        if (got.value < PART_STARTS[i + 1]) {
            std::memcpy(bytes.data() + PART_STARTS[i], fallback.data() + PART_STARTS[i],
                        SETTINGS_SIZE - PART_STARTS[i]);
            break;
        }
    }
    return SettingsBlock::FromBytes(bytes.data());
}

bool WriteSettingsBlock(BlockFile& file, const SettingsBlock& block) {
    file.Write(block.extensions.data(), block.extensions.size());
    file.Write(block.extensionColors.data(), block.extensionColors.size());
    file.Write(block.defaults.data(), block.defaults.size());
    return !file.Failed();
}

} // namespace luma
