#include "lister/disk_figures.h"

#include <limits>

#include "dos/disk.h"

namespace luma::lister {

namespace {
// A cluster count of FFFFh, or this product, is what DOS reports for a drive
// too large for its 16-bit answers: the caller shows "1 Gig+" instead.
constexpr std::int64_t CAPPED_PRODUCT = 0x3FFFC000;
} // namespace

std::int64_t DiskBytesOf(std::uint32_t sectorsPerCluster, std::uint32_t bytesPerSector,
                         std::uint32_t clusters) {
    if (sectorsPerCluster == dos::INVALID_DRIVE) return DISK_NO_DRIVE;
    if (clusters == 0xFFFF) return DISK_GIG_PLUS;
    std::int64_t product = 0;
    if (__builtin_mul_overflow(static_cast<std::int64_t>(sectorsPerCluster),
                               static_cast<std::int64_t>(bytesPerSector), &product) ||
        __builtin_mul_overflow(product, static_cast<std::int64_t>(clusters), &product))
        product = std::numeric_limits<std::int64_t>::max();
    return product == CAPPED_PRODUCT ? DISK_GIG_PLUS : product;
}

std::int64_t DriveSize(const dos::DriveInfo* drive) {
    const dos::DiskFreeSpace space = dos::DiskFreeSpaceOf(drive);
    return DiskBytesOf(space.sectorsPerCluster, space.bytesPerSector, space.totalClusters);
}

namespace {
std::int64_t FreeBytesOf(const dos::DiskFreeSpace& space) {
    return DiskBytesOf(space.sectorsPerCluster, space.bytesPerSector, space.freeClusters);
}
} // namespace

std::int64_t DriveFree(const dos::DriveInfo* drive) {
    return FreeBytesOf(dos::DiskFreeSpaceOf(drive));
}

std::int64_t LocationFree(const dos::Location& where) {
    return FreeBytesOf(dos::DiskFreeSpaceOf(where));
}

} // namespace luma::lister
