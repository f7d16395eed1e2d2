/*
 * Keeps entry records in large blocks that are freed together, and a growing array of pointers to
 * them. A record and its names are one piece of memory: the fixed fields, the name, then the host
 * name, found again by the stored lengths. Records never move, so references stay good while the
 * array grows.
 */
#include "lister/entries.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/small_copy.h"

namespace luma::lister {

EntryArena::~EntryArena() {
    while (last_ != nullptr) {
        std::byte* previous;
        // The link lies inside the block, so it is read before the block is freed.
        std::memcpy(&previous, last_, sizeof previous);
        std::free(last_);
        last_ = previous;
    }
}

const EntryRecord* EntryArena::Create(std::uint8_t attribute, std::uint32_t dateTime,
                                      std::int64_t size, std::string_view name,
                                      std::string_view hostName) {
    if (name.size() > ENTRY_NAME_MAX) name = name.substr(0, ENTRY_NAME_MAX);
    if (hostName.size() > HOST_NAME_MAX_BYTES) hostName = hostName.substr(0, HOST_NAME_MAX_BYTES);
    constexpr std::size_t align = alignof(EntryRecord);
    // The link to the previous block, rounded up so that records stay aligned.
    constexpr std::size_t header = (sizeof(std::byte*) + align - 1) / align * align;
    // Rounded up to keep the next record aligned: a 16-byte record with a 12-character name alone
    // needs 28 bytes and takes 32 at an alignment of 8.
    const std::size_t bytes =
        (sizeof(EntryRecord) + name.size() + hostName.size() + align - 1) / align * align;
    // used_ starts at BLOCK_SIZE, so the first record opens the first block.
    if (used_ + bytes > BLOCK_SIZE) {
        auto* block = static_cast<std::byte*>(std::malloc(BLOCK_SIZE));
        if (block == nullptr) return nullptr;
        std::memcpy(block, &last_, sizeof last_);
        last_ = block;
        used_ = header;
    }
    std::byte* place = last_ + used_;
    used_ += bytes;
    auto* record =
        new (place) EntryRecord{attribute, static_cast<std::uint8_t>(name.size()),
                                static_cast<std::uint8_t>(hostName.size()), dateTime, size};
    static_assert(ENTRY_NAME_MAX <= 16, "names are copied in one short step");
    CopySmall(place + sizeof(EntryRecord), name.data(), name.size());
    if (!hostName.empty())
        std::memcpy(place + sizeof(EntryRecord) + name.size(), hostName.data(), hostName.size());
    return record;
}

EntryRefs::~EntryRefs() {
    std::free(refs_);
}

bool EntryRefs::Reserve(std::size_t n) {
    if (n <= capacity_) return true;
    if (n > SIZE_MAX / sizeof *refs_) return false;
    void* grown = std::realloc(static_cast<void*>(refs_), n * sizeof *refs_);
    // The old array is still valid here, so refs_ and capacity_ change only after this check.
    if (grown == nullptr) return false;
    refs_ = static_cast<const EntryRecord**>(grown);
    capacity_ = n;
    return true;
}

} // namespace luma::lister
