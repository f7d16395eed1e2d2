// Where the running program's own executable can be opened, and its bytes as
// the loader mapped them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace luma::dos {

// "/proc/self/exe": the running executable, whatever name started it.
std::string OwnExecutablePath();

// The bytes at file offsets [offset, offset + size) of the running
// executable, read from its loaded image: a loaded segment of the program
// maps exactly those bytes of the file (the file cannot change while it
// runs). nullopt when no loaded segment holds them all.
std::optional<std::span<const std::uint8_t>> OwnImageBytes(std::uint64_t offset, std::size_t size);

} // namespace luma::dos
