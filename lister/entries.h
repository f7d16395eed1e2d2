// Entry records (one found directory entry each) and the entry table that
// holds references to them in listing order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dos/attributes.h"

namespace luma::lister {

inline constexpr std::size_t ENTRY_NAME_MAX = 12;
// The longest host name a record keeps (a Linux name's limit).
inline constexpr std::size_t HOST_NAME_MAX_BYTES = 255;

using dos::ATTR_ARCHIVE;
using dos::ATTR_DIRECTORY;
using dos::ATTR_HIDDEN;
using dos::ATTR_READ_ONLY;
using dos::ATTR_SYSTEM;

// The name's characters follow the record in the same allocation, then the
// host name's where the listing shows it (the long-name view; none
// otherwise), so each record takes room for its own names only.
struct EntryRecord {
    std::uint8_t attribute;
    std::uint8_t nameLength;
    std::uint8_t hostNameLength;
    std::uint32_t dateTime; // DOS packed, seconds zeroed by the scan
    std::int64_t size;

    std::string_view Name() const { return {reinterpret_cast<const char*>(this + 1), nameLength}; }
    std::string_view HostName() const {
        return {reinterpret_cast<const char*>(this + 1) + nameLength, hostNameLength};
    }
    bool IsDirectory() const { return (attribute & ATTR_DIRECTORY) != 0; }
};

// Allocates records in large blocks, as many as the scan needs; they live as
// long as the arena.
class EntryArena {
  public:
    constexpr EntryArena() = default;
    ~EntryArena();
    EntryArena(const EntryArena&) = delete;
    EntryArena& operator=(const EntryArena&) = delete;

    // A record holding a copy of the fields, of name (cut to
    // ENTRY_NAME_MAX) and of hostName (cut to HOST_NAME_MAX_BYTES); nullptr
    // when memory runs out.
    const EntryRecord* Create(std::uint8_t attribute, std::uint32_t dateTime, std::int64_t size,
                              std::string_view name, std::string_view hostName = {});

  private:
    static constexpr std::size_t BLOCK_SIZE = 64 * 1024;
    // Each block begins with the address of the block before it.
    std::byte* last_ = nullptr;
    std::size_t used_ = BLOCK_SIZE;
};

// A growing array of record references (no copies: the table of a run is
// one).
class EntryRefs {
  public:
    constexpr EntryRefs() = default;
    ~EntryRefs();
    EntryRefs(const EntryRefs&) = delete;
    EntryRefs& operator=(const EntryRefs&) = delete;

    const EntryRecord*& operator[](std::size_t i) { return refs_[i]; }
    const EntryRecord* operator[](std::size_t i) const { return refs_[i]; }
    const EntryRecord** Data() { return refs_; }
    const EntryRecord* const* Data() const { return refs_; }
    std::size_t Capacity() const { return capacity_; }
    // Room for at least n references, those held kept; false when memory
    // runs out (nothing is lost then).
    bool Reserve(std::size_t n);

  private:
    const EntryRecord** refs_ = nullptr;
    std::size_t capacity_ = 0;
};

// References in listing order; positions 0 .. entryCount-1 are in use. The
// table grows with the directory.
struct EntryTable {
    EntryRefs entries;
    std::size_t entryCount = 0;

    const EntryRecord& operator[](std::size_t i) const { return *entries[i]; }
    // False when there is no memory for one more reference.
    bool Add(const EntryRecord* record) {
        if (entryCount == entries.Capacity() && !entries.Reserve(2 * entryCount + 256))
            return false;
        entries[entryCount++] = record;
        return true;
    }
};

} // namespace luma::lister
