// DOS find first / find next over the host file system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dos_error.h"
#include "dos/attributes.h"
#include "dos/host_directory.h"
#include "dos/host_view.h"
#include "dos/volume_label.h"
#include "dos/wildcard.h"

namespace luma::dos {

struct SearchRecord {
    std::uint8_t attribute = 0;
    std::uint32_t dateTime = 0; // DOS packed, local time
    std::int64_t size = 0;      // directories 0
    std::string name;           // 8.3 in upper case, code page 437 bytes
    // The entry's host name while the search lives ("." and ".." as such;
    // empty for a volume label).
    std::string_view hostName;
};

// One search at a time, as with a DOS search record, in one view of the
// host, which must outlive it. The directory is read once, at FindFirst, and
// kept; FindNext walks it, matching as it goes.
class DirectorySearch {
  public:
    // Volume labels are looked up in labelDirectory (udev's by default).
    explicit DirectorySearch(const HostView& view,
                             std::string labelDirectory = std::string(LABEL_DIRECTORY));

    // pattern: a path with a wildcard mask in its last component. Entries that
    // are hidden, system or directories are found only when the mask has
    // their bit; the mask 0x08 alone finds only the drive's volume label.
    // none, or fileNotFound (nothing matches), pathNotFound (no such drive
    // or directory).
    // detail: Full (dates in the view's zone), or NoDates when no record's
    // date will be looked at.
    DosError FindFirst(const Location& where, std::uint8_t attributeMask, EntryDetail detail);
    // none, or noMoreFiles when there are no more matches.
    DosError FindNext();
    // The last entry found; an empty record after a failed FindFirst.
    const SearchRecord& Found() const;

  private:
    const HostView& view_;
    std::string labelDirectory_;
    std::vector<SearchRecord> leading_; // the label, or "." and ".."
    HostDirectory directory_;
    WildcardMask mask_{""};
    std::optional<LongNameMask> hostMask_; // the location's, over host names
    std::uint8_t attributeMask_ = 0;
    std::size_t next_ = 0; // over leading_, then directory_.entries
    SearchRecord found_;
};

} // namespace luma::dos
