/*
 * Turns raw host figures into DOS answers by arithmetic and fixed tables alone, without asking the
 * host anything. DiskFreeSpaceFromCounts fits 64-bit block counts into 32-bit fields, and
 * DeviceTypeFor picks a type from the file system's name first and the capacity last.
 */
#include "dos/disk_rules.h"

#include "dos/mount_table.h"

namespace luma::dos {

namespace {

constexpr std::uint32_t SECTOR = 512;
constexpr std::uint8_t HARD_DISK = 5;
constexpr std::uint8_t OPTICAL = 8;
constexpr std::uint8_t QUERY_FAILED = 0xFF;

} // namespace

DiskFreeSpace DiskFreeSpaceFromCounts(std::uint64_t fragmentSize, std::uint64_t blocks,
                                      std::uint64_t availableBlocks) {
    std::uint64_t sectorsPerCluster = fragmentSize / SECTOR;
    // A 4096-byte fragment gives 8 sectors and skips this. With 256-byte fragments, 1000 blocks
    // become 500 one-sector clusters; the 128-bit product keeps huge counts from overflowing
    // before the division.
    if (sectorsPerCluster == 0 || fragmentSize % SECTOR != 0) {
        // Fragments that are not whole sectors: count in sectors instead.
        blocks = static_cast<std::uint64_t>(
            (static_cast<unsigned __int128>(blocks) * fragmentSize) / SECTOR);
        availableBlocks = static_cast<std::uint64_t>(
            (static_cast<unsigned __int128>(availableBlocks) * fragmentSize) / SECTOR);
        sectorsPerCluster = 1;
    }
    // Both counts halve together, so they stay in one unit. 2^33 blocks of 8 sectors take two
    // rounds: 2^31 clusters of 32 sectors. An odd count loses its last half cluster.
    while (blocks > 0xFFFFFFFFu || availableBlocks > 0xFFFFFFFFu) {
        sectorsPerCluster *= 2;
        blocks /= 2;
        availableBlocks /= 2;
    }
    // 0xFFFF in this field means failure, so a real answer stops at 0xFFFE, even though the
    // product then understates the space.
    if (sectorsPerCluster >= INVALID_DRIVE) sectorsPerCluster = INVALID_DRIVE - 1;
    return DiskFreeSpace{static_cast<std::uint32_t>(sectorsPerCluster),
                         static_cast<std::uint32_t>(availableBlocks), SECTOR,
                         static_cast<std::uint32_t>(blocks)};
}

std::optional<std::uint8_t> FloppyTypeForCapacity(std::uint64_t bytes) {
    struct Kind {
        std::uint64_t capacity;
        std::uint8_t type;
    };
    // In order of capacity: 360K, 720K, 1.2M, 1.44M, 2.88M.
    constexpr Kind KINDS[] = {{368640, 0}, {737280, 2}, {1228800, 1}, {1474560, 7}, {2949120, 9}};
    if (bytes == 0) return std::nullopt;
    // The first capacity that holds the size wins, so the table must stay ascending: 1000000 bytes
    // passes 737280 and gets type 1.
    for (const Kind& k : KINDS) {
        if (bytes <= k.capacity) return k.type;
    }
    return std::nullopt;
}

std::uint8_t DeviceTypeFor(std::string_view fsType, bool removable, std::uint64_t capacityBytes) {
    // Tested before removable, or a small disc image could be given a floppy type.
    if (fsType == "iso9660" || fsType == "udf") return OPTICAL;
    if (IsNetworkFileSystem(fsType)) return QUERY_FAILED;
    if (removable) {
        if (const std::optional<std::uint8_t> floppy = FloppyTypeForCapacity(capacityBytes))
            return *floppy;
    }
    return HARD_DISK;
}

} // namespace luma::dos
