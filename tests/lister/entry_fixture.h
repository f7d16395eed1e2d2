// Entries for the lister's tests: packed dates, the fields of an entry, and
// a table of records made from them.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "lister/entries.h"

namespace luma::lister::testing {

// The DOS packed date and time (the seconds in steps of two).
inline std::uint32_t Packed(int year, int month, int day, int hour, int minute, int second = 0) {
    return (static_cast<std::uint32_t>((year - 1980) * 512 + month * 32 + day) << 16) |
           static_cast<std::uint32_t>(hour * 2048 + minute * 32 + second / 2);
}

struct EntrySpec {
    const char* name;
    std::uint8_t attribute = ATTR_ARCHIVE;
    std::int64_t size = 0;
    std::uint32_t dateTime = 0;
    const char* hostName = ""; // kept only where a test lists host names
};

// A record of each described entry, in their order, at the end of the table.
inline void AddEntries(EntryArena& arena, EntryTable& table, const std::vector<EntrySpec>& specs) {
    for (const EntrySpec& s : specs)
        ASSERT_TRUE(table.Add(arena.Create(s.attribute, s.dateTime, s.size, s.name, s.hostName)))
            << s.name;
}

// The names in table order.
inline std::vector<std::string> Names(const EntryTable& table) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < table.entryCount; ++i) names.emplace_back(table[i].Name());
    return names;
}

// The records of the specs and a table of them, in their order.
struct EntryFixture {
    explicit EntryFixture(const std::vector<EntrySpec>& specs) { AddEntries(arena, table, specs); }
    std::vector<std::string> Names() const { return testing::Names(table); }

    EntryArena arena;
    EntryTable table;
};

} // namespace luma::lister::testing
