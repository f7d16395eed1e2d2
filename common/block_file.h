// The settings block's 197 bytes at SETTINGS_OFFSET of an open file: the one
// way the programs and the tools move them in and out, each a single read
// or write of the whole block.
#pragma once

#include <optional>

#include "common/settings_block.h"
#include "common/system.h"

namespace luma {

// The block, when the file holds all of it and the read succeeds.
[[nodiscard]] std::optional<SettingsBlock> ReadWholeSettingsBlockAt(int fd);
// The block at SETTINGS_OFFSET of an open file: a part the file does not
// hold whole (it ends, or the read fails), and every part after it, is taken
// from `unread`.
[[nodiscard]] SettingsBlock ReadSettingsBlockAt(int fd,
                                                const SettingsBlock& unread = SettingsBlock{});
// Writes all 197 bytes at SETTINGS_OFFSET and nothing else.
[[nodiscard]] sys::Status WriteSettingsBlockAt(int fd, const SettingsBlock& block);

} // namespace luma
