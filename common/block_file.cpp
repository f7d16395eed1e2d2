#include "common/block_file.h"

#include <array>
#include <cstring>

namespace luma {

namespace {

using BlockBytes = std::array<std::uint8_t, SETTINGS_SIZE>;

// The bytes of the block that came in: fewer than all where the file ends
// inside the block, or a read fails after them.
sys::Result<std::size_t> ReadBlockBytes(int fd, BlockBytes& bytes) {
    return sys::PReadFull(fd, bytes.data(), bytes.size(), SETTINGS_OFFSET);
}

} // namespace

std::optional<SettingsBlock> ReadWholeSettingsBlockAt(int fd) {
    BlockBytes bytes{};
    const sys::Result<std::size_t> got = ReadBlockBytes(fd, bytes);
    if (!got.Ok() || got.value != bytes.size()) return std::nullopt;
    return SettingsBlock::FromBytes(bytes.data());
}

SettingsBlock ReadSettingsBlockAt(int fd, const SettingsBlock& unread) {
    BlockBytes bytes{};
    const std::size_t got = ReadBlockBytes(fd, bytes).value;
    // A part read only in part comes from `unread`, and so does every part
    // after it.
    const BlockBytes fallback = unread.Bytes();
    constexpr std::size_t PART_STARTS[] = {0, EXTENSIONS_SIZE,
                                           EXTENSIONS_SIZE + EXTENSION_COLORS_SIZE, SETTINGS_SIZE};
    for (std::size_t i = 0; i + 1 < std::size(PART_STARTS); ++i) {
        if (got < PART_STARTS[i + 1]) {
            std::memcpy(bytes.data() + PART_STARTS[i], fallback.data() + PART_STARTS[i],
                        SETTINGS_SIZE - PART_STARTS[i]);
            break;
        }
    }
    return SettingsBlock::FromBytes(bytes.data());
}

sys::Status WriteSettingsBlockAt(int fd, const SettingsBlock& block) {
    const BlockBytes bytes = block.Bytes();
    return sys::PWriteAll(fd, bytes.data(), bytes.size(), SETTINGS_OFFSET);
}

} // namespace luma
