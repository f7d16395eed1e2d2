// Entry records (one found directory entry each) and the entry table that
// holds references to them in listing order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "dos/attributes.h"

namespace luma::lister {

inline constexpr std::size_t MAX_ENTRIES = 2500;
inline constexpr std::size_t ENTRY_NAME_MAX = 12;

using dos::ATTR_ARCHIVE;
using dos::ATTR_DIRECTORY;
using dos::ATTR_HIDDEN;
using dos::ATTR_READ_ONLY;
using dos::ATTR_SYSTEM;

// The name's characters follow the record in the same allocation, so each
// record takes room for its own name only.
struct EntryRecord {
    std::uint8_t attribute;
    std::uint8_t nameLength;
    std::uint32_t dateTime; // DOS packed, seconds zeroed by the scan
    std::int64_t size;

    std::string_view Name() const { return {reinterpret_cast<const char*>(this + 1), nameLength}; }
    bool IsDirectory() const { return (attribute & ATTR_DIRECTORY) != 0; }
};

// Allocates records in large blocks; they live as long as the arena.
class EntryArena {
  public:
    EntryArena() = default;
    EntryArena(const EntryArena&) = delete;
    EntryArena& operator=(const EntryArena&) = delete;

    // A record holding a copy of the fields and of name (cut to
    // ENTRY_NAME_MAX); nullptr when memory runs out.
    const EntryRecord* Create(std::uint8_t attribute, std::uint32_t dateTime, std::int64_t size,
                              std::string_view name);

  private:
    static constexpr std::size_t BLOCK_SIZE = 32 * 1024;
    // Room for far more than MAX_ENTRIES records of the longest name.
    static constexpr std::size_t MAX_BLOCKS = 64;
    struct FreeBlock {
        void operator()(std::byte* block) const;
    };
    std::array<std::unique_ptr<std::byte, FreeBlock>, MAX_BLOCKS> blocks_;
    std::size_t blockCount_ = 0;
    std::size_t used_ = BLOCK_SIZE;
};

// References in listing order; positions 0 .. entryCount-1 are in use.
struct EntryTable {
    std::array<const EntryRecord*, MAX_ENTRIES> entries{};
    std::size_t entryCount = 0;

    const EntryRecord& operator[](std::size_t i) const { return *entries[i]; }
    bool Full() const { return entryCount >= MAX_ENTRIES; }
    void Add(const EntryRecord* record) { entries[entryCount++] = record; }
};

} // namespace luma::lister
