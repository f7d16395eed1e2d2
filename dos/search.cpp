#include "dos/search.h"

#include <utility>

namespace luma::dos {

namespace {

constexpr std::uint8_t FOUND_ONLY_WHEN_ASKED = ATTR_HIDDEN | ATTR_SYSTEM | ATTR_DIRECTORY;

// Each hidden, system or directory bit of the entry must also be in the mask: a hidden directory
// is not found with the directory bit alone. Other attribute bits do not matter.
bool Wanted(std::uint8_t attribute, std::uint8_t mask) {
    return (attribute & FOUND_ONLY_WHEN_ASKED & ~mask) == 0;
}

} // namespace

DirectorySearch::DirectorySearch(const HostView& view, std::string labelDirectory)
    : view_(view), labelDirectory_(std::move(labelDirectory)) {}

DosError DirectorySearch::FindFirst(const Location& where, std::uint8_t attributeMask,
                                    EntryDetail detail) {
    leading_.clear();
    directory_ = HostDirectory{};
    next_ = 0;
    found_ = SearchRecord{};

    const DriveInfo* drive = where.drive;
    if (drive == nullptr) return DosError::pathNotFound;
    if (where.LastComponent().empty()) return DosError::fileNotFound;
    const std::size_t depth = where.components.size() - 1;
    mask_ = WildcardMask(where.LastComponent());
    hostMask_.reset();
    if (!where.hostMask.empty()) hostMask_.emplace(where.hostMask);
    attributeMask_ = attributeMask;

    if (attributeMask == ATTR_VOLUME_LABEL) {
        // The label belongs to the drive, whichever of its directories is named.
        std::optional<std::string> label = FindVolumeLabel(view_.Drives(), *drive, labelDirectory_);
        if (!label) return DosError::fileNotFound;
        std::string name = LabelSearchName(*label);
        if (!mask_.Matches(name)) return DosError::fileNotFound;
        std::optional<EntryInfo> root = StatHostEntry(drive->mountPoint, "", detail);
        leading_.push_back({ATTR_VOLUME_LABEL, root ? root->dateTime : 0, 0, std::move(name)});
    } else {
        if (!where.hostDirectory) return DosError::pathNotFound;
        // Every directory but a drive's root begins with "." and "..".
        directory_ = ReadHostDirectory(*where.hostDirectory, detail,
                                       depth > 0 ? DotEntries::describe : DotEntries::leave);
        if (directory_.error == ReadError::notFound) return DosError::pathNotFound;
        if (directory_.error == ReadError::unreadable) return DosError::fileNotFound;
        const std::pair<const std::optional<EntryInfo>&, const char*> own[] = {
            {directory_.self, "."}, {directory_.parent, ".."}};
        for (const auto& [info, name] : own) {
            if (info && Wanted(info->attribute, attributeMask) && mask_.Matches(name)) {
                leading_.push_back({info->attribute, info->dateTime, info->size, name, name});
            }
        }
    }
    if (FindNext() != DosError::none) {
        found_ = SearchRecord{};
        return DosError::fileNotFound;
    }
    return DosError::none;
}

DosError DirectorySearch::FindNext() {
    const std::vector<HostEntry>& entries = directory_.entries;
    while (next_ < leading_.size() + entries.size()) {
        const std::size_t i = next_++;
        if (i < leading_.size()) {
            found_ = std::move(leading_[i]); // each is handed out once
            return DosError::none;
        }
        const HostEntry& e = entries[i - leading_.size()];
        if (!Wanted(e.attribute, attributeMask_)) continue;
        if (!mask_.Matches(e.shortName.View()) && !(hostMask_ && hostMask_->Matches(e.foldedName)))
            continue;
        found_.attribute = e.attribute;
        found_.dateTime = e.dateTime;
        found_.size = e.size;
        found_.name.assign(e.shortName.View());
        found_.hostName = e.hostName;
        return DosError::none;
    }
    return DosError::noMoreFiles;
}

const SearchRecord& DirectorySearch::Found() const {
    return found_;
}

} // namespace luma::dos
