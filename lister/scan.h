// Reads the entries that searchSpec names, and the drive's volume label.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "dos/host_view.h"
#include "dos/wildcard.h"
#include "lister/entries.h"
#include "lister/run_options.h"

namespace luma::lister {

inline constexpr std::size_t VOLUME_LABEL_MAX = 15;

// What one run lists: the records, the table in listing order, the label.
struct DirectoryListing {
    EntryArena arena;
    EntryTable table;
    std::string volumeLabel;
};

enum class [[nodiscard]] ScanResult{
    ok,
    outOfMemory, // a record or the table could not grow
};

// What is read of the entries' status. Converting each modification time to
// local time is a tenth of a listing's work, wasted where no date is used;
// where no attribute is shown either, a directory's status tells nothing
// shown (its read-only bit), and is not read at all (the directory pass
// tells a directory).
enum class ScanDates { converted, skipped, skippedWithDirectories };

// converted when the run shows dates (two columns) or sorts on them;
// skippedWithDirectories when it shows no attribute either (four and six
// columns).
ScanDates DatesNeeded(const RunOptions& options);

// The label as the footer shows it: dots removed (RemoveInOnePass), at most
// 15 characters, "No Label" when the search found none.
std::string VolumeLabelText(std::string_view foundName);
// The text cut to 80 characters, then ch removed in one pass over the
// positions up to that length: where ch stands at the position visited, it
// goes, and what follows moves into that position after it was visited (of
// two adjacent ch, the second stays).
std::string RemoveInOnePass(char ch, std::string_view text);

// The packed date and time with its seconds set to 0.
std::uint32_t ZeroSeconds(std::uint32_t dateTime);

// The entries a listing of named entries keeps (the shell's expansion of a
// glob): these 8.3 names, each looked up at once, and what these masks match.
class NamedEntries {
  public:
    // An 8.3 name or, with "*" or "?", a mask.
    void Add(std::string_view nameOrMask);
    bool Empty() const { return names_.empty() && masks_.empty(); }
    // Whether the listing keeps `name`; a kept name is found.
    bool Keeps(std::string_view name);
    // Whether the name (as added) was met by the scan.
    bool Found(std::string_view name) const { return found_.contains(std::string(name)); }

  private:
    std::unordered_set<std::string> names_;
    std::unordered_set<std::string> found_;
    std::vector<dos::WildcardMask> masks_;
};

// Whether a scan looks up the drive's volume label: only where it is shown.
enum class VolumeLabel { read, skipped };

// Fills listing with every match of `where` (resolved in `view`) in search
// order (hidden entries only when showHidden) and the drive's label (left
// empty, and not looked up, with VolumeLabel::skipped); dates
// are converted in the view's zone, and with dates skipped every record's
// date is 0 (and the zone is not read); with directories skipped too, no
// directory's record is read-only. Errors of the search end it
// quietly; outOfMemory when a record or the table cannot grow.
// With `named`, only the entries it keeps are listed. With hostNames each
// record keeps its entry's host name too (the long-name view).
ScanResult ScanDirectory(const dos::HostView& view, const dos::Location& where, bool showHidden,
                         DirectoryListing& listing, ScanDates dates = ScanDates::converted,
                         NamedEntries* named = nullptr, bool hostNames = false,
                         VolumeLabel label = VolumeLabel::read);

} // namespace luma::lister
