// How host disk figures become the DOS answers, apart from the host.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dos/disk.h"

namespace luma::dos {

// statvfs figures as the four answers: 512-byte sectors, the fragment size in
// sectors per cluster, f_blocks and f_bavail as clusters; sectors per cluster
// doubled (and the counts halved) until both counts fit in 32 bits.
DiskFreeSpace DiskFreeSpaceFromCounts(std::uint64_t fragmentSize, std::uint64_t blocks,
                                      std::uint64_t availableBlocks);

// The floppy device type of a removable disk of this many bytes; nullopt
// when it is empty or larger than any floppy.
std::optional<std::uint8_t> FloppyTypeForCapacity(std::uint64_t bytes);

// 8 for optical file systems, 0xFF for network ones, a floppy type for a
// removable device of floppy capacity, 5 for anything else.
std::uint8_t DeviceTypeFor(std::string_view fsType, bool removable, std::uint64_t capacityBytes);

} // namespace luma::dos
