// Writing a whole buffer to a descriptor.
#pragma once

#include <cstddef>

namespace luma::console {

// Writes all `size` bytes, resuming after short writes and interrupts and
// waiting while a non-blocking descriptor is full. False when a write fails
// or takes nothing; what came before it has gone out. Calls only write and
// poll, so a signal handler may use it.
bool WriteAll(int fd, const void* data, std::size_t size);

} // namespace luma::console
