// One read of a host directory: every entry with its 8.3 name and, on
// request, its DOS attributes, size and date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace luma::dos {

struct HostEntry {
    std::string hostName;
    std::string shortName;  // 8.3, unique in the directory
    std::string foldedName; // the host name in upper-case code page 437; empty when lossy
    std::uint8_t attribute = 0;
    std::uint32_t dateTime = 0;
    std::int64_t size = 0;
};

struct EntryInfo {
    std::uint8_t attribute = 0;
    std::uint32_t dateTime = 0;
    std::int64_t size = 0;
};

enum class EntryDetail {
    Full,      // attribute, size and date of every entry
    NamesOnly, // names only; an entry is examined only where its 8.3 name depends on it
};

enum class ReadError { None, NotFound, Unreadable };

struct HostDirectory {
    ReadError error = ReadError::None;
    std::vector<HostEntry> entries; // in the host's directory order, without "." and ".."
};

// readdir once, then one stat per entry (Full). Entries that vanish while the
// directory is read are left out.
HostDirectory ReadHostDirectory(const std::string& hostDir, EntryDetail detail);

// The attributes, size and date of one host path (links followed); nullopt
// when nothing is there. hostName decides the hidden bit.
std::optional<EntryInfo> StatHostEntry(const std::string& hostPath, const std::string& hostName);

// dir + "/" + name without doubling the separator.
std::string JoinHostPath(const std::string& dir, const std::string& name);

} // namespace luma::dos
