// Small host text files (/proc, /sys) read whole, without the cost of a
// stream library at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace luma::dos {

// The file's contents; nullopt when it cannot be opened or read, or when it
// holds more than `limit` bytes (a device that never ends, say).
std::optional<std::string> ReadHostFile(const char* path,
                                        std::size_t limit = static_cast<std::size_t>(-1));

// The unsigned decimal number a file starts with (leading blanks skipped).
std::optional<std::uint64_t> ReadHostNumber(const char* path);

} // namespace luma::dos
