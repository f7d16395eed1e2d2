#include "dos/search.h"

#include <utility>

#include "dos/drives.h"
#include "dos/host_directory.h"
#include "dos/host_path.h"
#include "dos/path.h"
#include "dos/path_expand.h"
#include "dos/volume_label.h"
#include "dos/wildcard.h"

namespace luma::dos {

namespace {

constexpr std::uint8_t FOUND_ONLY_WHEN_ASKED = ATTR_HIDDEN | ATTR_SYSTEM | ATTR_DIRECTORY;

bool Wanted(std::uint8_t attribute, std::uint8_t mask) {
    return (attribute & FOUND_ONLY_WHEN_ASKED & ~mask) == 0;
}

SearchRecord RecordOf(const EntryInfo& info, std::string name) {
    return SearchRecord{info.attribute, info.dateTime, info.size, std::move(name)};
}

} // namespace

DirectorySearch::DirectorySearch() : labelDirectory_(LABEL_DIRECTORY) {}

DirectorySearch::DirectorySearch(std::string labelDirectory)
    : labelDirectory_(std::move(labelDirectory)) {}

int DirectorySearch::FindFirst(std::string_view spec, std::uint8_t attributeMask) {
    matches_.clear();
    next_ = 0;
    found_ = SearchRecord{};

    FullPath path = ParseFullPath(ExpandPath(spec));
    const DriveInfo* drive = FindDrive(path.drive);
    if (drive == nullptr) return DOS_PATH_NOT_FOUND;
    if (path.components.empty() || path.trailingBackslash) return DOS_FILE_NOT_FOUND;
    const std::string& mask = path.components.back();
    const std::size_t depth = path.components.size() - 1;

    if (attributeMask == ATTR_VOLUME_LABEL) {
        // The label belongs to the drive, whichever of its directories is named.
        std::optional<std::string> label = FindVolumeLabel(*drive, labelDirectory_);
        if (!label) return DOS_FILE_NOT_FOUND;
        std::string name = LabelSearchName(*label);
        if (!MatchesMask(name, mask)) return DOS_FILE_NOT_FOUND;
        std::optional<EntryInfo> root = StatHostEntry(drive->mountPoint, "");
        SearchRecord record{ATTR_VOLUME_LABEL, root ? root->dateTime : 0, 0, std::move(name)};
        matches_.push_back(std::move(record));
    } else {
        std::optional<std::string> hostDir = ResolveComponents(*drive, path.components, depth);
        if (!hostDir) return DOS_PATH_NOT_FOUND;
        HostDirectory dir = ReadHostDirectory(*hostDir, EntryDetail::Full);
        if (dir.error == ReadError::NotFound) return DOS_PATH_NOT_FOUND;
        if (dir.error == ReadError::Unreadable) return DOS_FILE_NOT_FOUND;

        matches_.reserve(dir.entries.size() + 2);
        if (depth > 0) {
            // Every directory but a drive's root begins with "." and "..".
            const std::pair<const char*, std::string> own[] = {
                {".", *hostDir}, {"..", JoinHostPath(*hostDir, "..")}};
            for (const auto& [name, host] : own) {
                std::optional<EntryInfo> info = StatHostEntry(host, name);
                if (!info) continue;
                if (Wanted(info->attribute, attributeMask) && MatchesMask(name, mask)) {
                    matches_.push_back(RecordOf(*info, name));
                }
            }
        }
        for (HostEntry& e : dir.entries) {
            if (!Wanted(e.attribute, attributeMask) || !MatchesMask(e.shortName, mask)) continue;
            matches_.push_back(
                SearchRecord{e.attribute, e.dateTime, e.size, std::move(e.shortName)});
        }
    }

    if (matches_.empty()) return DOS_FILE_NOT_FOUND;
    found_ = matches_[0];
    next_ = 1;
    return DOS_OK;
}

int DirectorySearch::FindNext() {
    if (next_ >= matches_.size()) return DOS_NO_MORE_FILES;
    found_ = std::move(matches_[next_++]); // each match is handed out once
    return DOS_OK;
}

const SearchRecord& DirectorySearch::Found() const {
    return found_;
}

} // namespace luma::dos
