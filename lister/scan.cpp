/*
 * Fills a DirectoryListing from one search object, used first for the drive's volume label and
 * then for the entries. Each entry found passes the optional NamedEntries filter, becomes a record
 * in the arena and is added to the table in search order. RunOptions decide through DatesNeeded
 * how much status the search has to read.
 */
#include "lister/scan.h"

#include "dos/search.h"

namespace luma::lister {

namespace {
// The two masks differ only in bit 0x02, the DOS hidden attribute.
constexpr std::uint8_t SCAN_WITH_HIDDEN = 0x37;
constexpr std::uint8_t SCAN_WITHOUT_HIDDEN = 0x35;
constexpr std::size_t REMOVE_TEXT_MAX = 80;
} // namespace

std::string RemoveInOnePass(char ch, std::string_view text) {
    std::string result(text.substr(0, REMOVE_TEXT_MAX));
    // The length is taken before anything is erased, so i can run past the shrunken text and needs
    // the check below. "A..B" gives "A.B": the second dot moves into position 1, already visited.
    const std::size_t entryLength = result.size();
    for (std::size_t i = 0; i < entryLength; ++i) {
        if (i < result.size() && result[i] == ch) result.erase(i, 1);
    }
    return result;
}

std::string VolumeLabelText(std::string_view foundName) {
    if (foundName.empty()) return "No Label";
    // Dots go before the cut, so they use up none of the 15 characters.
    std::string label = RemoveInOnePass('.', foundName);
    if (label.size() > VOLUME_LABEL_MAX) label.resize(VOLUME_LABEL_MAX);
    return label;
}

std::uint32_t ZeroSeconds(std::uint32_t dateTime) {
    // The seconds field is the low five bits (seconds / 2) of the packed time.
    return dateTime & ~std::uint32_t{0x1F};
}

void NamedEntries::Add(std::string_view nameOrMask) {
    if (nameOrMask.find_first_of("*?") != std::string_view::npos)
        masks_.emplace_back(nameOrMask);
    else
        names_.emplace(nameOrMask);
}

bool NamedEntries::Keeps(std::string_view name) {
    // Names match exactly, byte for byte. An entry kept only by a mask is not recorded, so Found
    // stays false for it.
    const std::string key(name);
    if (names_.contains(key)) {
        found_.insert(key);
        return true;
    }
    for (const dos::WildcardMask& mask : masks_)
        if (mask.Matches(name)) return true;
    return false;
}

ScanDates DatesNeeded(const RunOptions& options) {
    // With noSort the sort key is ignored: four columns with dateTime then need no dates.
    const bool sortedOnDates = !options.noSort && options.sortKey == SortKey::dateTime;
    if (options.columns == 2 || sortedOnDates) return ScanDates::converted;
    return options.columns == 3 ? ScanDates::skipped : ScanDates::skippedWithDirectories;
}

ScanResult ScanDirectory(const dos::HostView& view, const dos::Location& where, bool showHidden,
                         DirectoryListing& listing, ScanDates dates, NamedEntries* named,
                         bool hostNames, VolumeLabel label) {
    listing.table.entryCount = 0;
    dos::DirectorySearch search(view);

    // The label belongs to the drive, whichever of its directories is listed;
    // a failed search leaves the record's name empty. Only the label's name
    // is shown, never its date.
    listing.volumeLabel.clear();
    if (label == VolumeLabel::read) {
        (void)search.FindFirst(dos::HostView::WithMask(where, "*.*"), dos::ATTR_VOLUME_LABEL,
                               dos::EntryDetail::NoDates());
        // The label is taken here because the entry search below reuses the same search object.
        listing.volumeLabel = VolumeLabelText(search.Found().name);
    }

    const dos::EntryDetail detail =
        dates == ScanDates::converted ? dos::EntryDetail::Full(view.Zone())
        : dates == ScanDates::skipped ? dos::EntryDetail::NoDates()
                                      : dos::EntryDetail::NoDirectoryStatus();
    DosError status =
        search.FindFirst(where, showHidden ? SCAN_WITH_HIDDEN : SCAN_WITHOUT_HIDDEN, detail);
    while (status == DosError::none) {
        const dos::SearchRecord& found = search.Found();
        // Filtering comes before Create, so rejected entries take no arena room.
        if (named != nullptr && !named->Keeps(found.name)) {
            status = search.FindNext();
            continue;
        }
        const EntryRecord* record =
            listing.arena.Create(found.attribute, ZeroSeconds(found.dateTime), found.size,
                                 found.name, hostNames ? found.hostName : std::string_view());
        if (record == nullptr || !listing.table.Add(record)) return ScanResult::outOfMemory;
        status = search.FindNext();
    }
    return ScanResult::ok;
}

} // namespace luma::lister
