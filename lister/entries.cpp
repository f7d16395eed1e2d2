#include "lister/entries.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "lister/text_utils.h"

namespace luma::lister {

void EntryArena::FreeBlock::operator()(std::byte* block) const {
    std::free(block);
}

const EntryRecord* EntryArena::Create(std::uint8_t attribute, std::uint32_t dateTime,
                                      std::int64_t size, std::string_view name) {
    if (name.size() > ENTRY_NAME_MAX) name = name.substr(0, ENTRY_NAME_MAX);
    constexpr std::size_t align = alignof(EntryRecord);
    const std::size_t bytes = (sizeof(EntryRecord) + name.size() + align - 1) / align * align;
    if (used_ + bytes > BLOCK_SIZE) {
        if (blockCount_ == MAX_BLOCKS) return nullptr;
        auto* block = static_cast<std::byte*>(std::malloc(BLOCK_SIZE));
        if (block == nullptr) return nullptr;
        blocks_[blockCount_++].reset(block);
        used_ = 0;
    }
    std::byte* place = blocks_[blockCount_ - 1].get() + used_;
    used_ += bytes;
    auto* record =
        new (place) EntryRecord{attribute, static_cast<std::uint8_t>(name.size()), dateTime, size};
    static_assert(ENTRY_NAME_MAX <= 16, "names are copied in one short step");
    CopySmall(place + sizeof(EntryRecord), name.data(), name.size());
    return record;
}

} // namespace luma::lister
