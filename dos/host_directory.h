// One read of a host directory: every entry with its 8.3 name and, on
// request, its DOS attributes, size and date.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "common/system.h"
#include "dos/local_time.h"
#include "dos/short_name.h"

namespace luma::dos {

struct HostEntry {
    std::string_view hostName;   // held by the HostDirectory
    std::string_view foldedName; // the host name in upper-case code page 437; empty when lossy
    ShortName shortName;         // 8.3, unique in the directory
    std::uint8_t attribute = 0;
    std::uint32_t dateTime = 0;
    std::int64_t size = 0;
};

struct EntryInfo {
    std::uint8_t attribute = 0;
    std::uint32_t dateTime = 0;
    std::int64_t size = 0;
};

// What a read tells of each entry.
struct EntryDetail {
    // Names only; an entry is examined only where its 8.3 name depends on it.
    static EntryDetail NamesOnly() { return {false, nullptr, 0}; }
    // Names only, and only the entries whose 8.3 names begin with `initial`
    // (ShortNameInitial): they get the names the whole directory gives them
    // unless it holds NAMES_FOR_ONE_INITIAL names or more.
    static EntryDetail NamesLike(char initial) { return {false, nullptr, initial}; }
    // Attribute and size, every date left 0: for what neither shows nor sorts on it.
    static EntryDetail NoDates() { return {true, nullptr, 0}; }
    // Attribute, size and date, converted to local time in zone.
    static EntryDetail Full(ZoneSource& zone) { return {true, &zone, 0}; }
    // As NoDates, but a directory the directory pass names as one is not
    // statted ("." and ".." neither): its attribute is what its name and
    // its user.DOSATTRIB tell, without the host's read-only bit. For what
    // shows no attribute letters.
    static EntryDetail NoDirectoryStatus() { return {true, nullptr, 0, false}; }

    bool status = false;
    ZoneSource* dates = nullptr;
    char initial = 0;            // with NamesLike; 0: every entry
    bool directoryStatus = true; // false with NoDirectoryStatus
};

// Below this many names in a directory, every alias number stays under
// 1,000,000 (see ShortNameInitial).
inline constexpr std::size_t NAMES_FOR_ONE_INITIAL = 999'999;

// Whether a Full read also describes "." and ".." (self and parent).
enum class DotEntries { leave, describe };

enum class [[nodiscard]] ReadError{none, notFound, unreadable};

// Move only: the entries' names point into names.
struct HostDirectory {
    HostDirectory() = default;
    HostDirectory(HostDirectory&&) = default;
    HostDirectory& operator=(HostDirectory&&) = default;
    HostDirectory(const HostDirectory&) = delete;
    HostDirectory& operator=(const HostDirectory&) = delete;

    ReadError error = ReadError::none;
    sys::Status failure;                   // the failed call behind error
    std::vector<HostEntry> entries;        // in the host's directory order, without "." and ".."
    std::size_t namesMet = 0;              // by the directory pass, kept in entries or not
    std::optional<EntryInfo> self, parent; // "." and "..", with DotEntries::describe
    std::vector<std::unique_ptr<char[]>> names; // blocks: every host name and its folded form
};

// How a directory read spreads its status reads over threads; tests choose.
struct StatusPlan {
    int workers = 0; // 0: by the number of entries and the processors available
    // Called between the directory pass and the status reads; when it is
    // set, no status is read before it has run.
    std::function<void()> afterDirectoryPass;
};

// About what an entry takes in a directory's size (ext4: 8 bytes and the
// name, rounded up to 4): a directory's size tells roughly how many names it
// holds.
inline constexpr std::size_t DIRECTORY_BYTES_PER_ENTRY = 32;

// One pass of readdir over an open directory, and (unless NamesOnly) one
// fstatat per entry relative to it (no paths built); in a large directory
// the status reads run on worker threads while the directory is still being
// read, and the entries keep the directory's order whichever thread read
// them. Each entry's user.DOSATTRIB (as Samba and Wine keep it) is read on
// the same threads, relative to the open directory, except on a file system
// that keeps no user attributes (the directory's own query tells, before
// any entry's). Entries that vanish while the directory is read are left
// out; an entry whose status cannot be read (a directory that may be read
// but not searched) is kept with ATTR_UNREAD and what its name and type tell.
HostDirectory ReadHostDirectory(const std::string& hostDir, EntryDetail detail,
                                DotEntries dots = DotEntries::leave, const StatusPlan& plan = {});

// Calls `each` with every host name of an open directory ("." and ".."
// left out) in one pass, with no status read and nothing kept, and whether
// the pass's type leaves it open that the entry is a program (a regular
// file, a link or an unknown type); the failure of a read that failed.
sys::Status
ForEachHostName(int dirFd,
                const std::function<void(std::string_view name, bool mayBeProgram)>& each);

// The attributes, size and (with Full) date of one host path (links
// followed); nullopt when nothing is there. hostName decides the hidden bit,
// and its user.DOSATTRIB counts as in a directory read.
std::optional<EntryInfo> StatHostEntry(const std::string& hostPath, std::string_view hostName,
                                       EntryDetail detail);

// Whether an entry of this mode is shown as a program (a regular file with
// an execute bit): one without an extension of its own gets ".EXE".
bool IsProgram(mode_t mode);

// dir + "/" + name without doubling the separator.
std::string JoinHostPath(const std::string& dir, std::string_view name);

} // namespace luma::dos
