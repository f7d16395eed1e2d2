#include "dos/host_view.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "common/cp437.h"
#include "dos/attributes.h"
#include "dos/host_directory.h"
#include "dos/host_path.h"
#include "dos/mount_table.h"
#include "dos/name_lookup.h"
#include "dos/path_expand.h"

namespace luma::dos {

namespace {

// The working directory's host path. One that was removed has none; what
// the kernel still knows of it ("/old/path (deleted)") names where it was.
struct HostWorkingDirectory {
    std::string path;
    bool removed = false;
};
HostWorkingDirectory WorkingDirectory() {
    if (sys::Result<std::string> cwd = sys::WorkingDirectory(); cwd.Ok())
        return {std::move(cwd.value), false};
    constexpr std::string_view DELETED = " (deleted)";
    const sys::Result<std::string> link = sys::ReadLink("/proc/self/cwd");
    std::string_view was = link.value; // empty when the link cannot be read either
    if (was.ends_with(DELETED)) was.remove_suffix(DELETED.size());
    if (was.empty() || was.front() != '/') was = "/";
    return {std::string(was), true};
}

// The components of an absolute host path, "." and ".." and repeated
// slashes resolved as written.
std::vector<std::string> HostComponents(std::string_view path) {
    std::vector<std::string> components;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!components.empty()) components.pop_back();
            continue;
        }
        components.emplace_back(part);
    }
    return components;
}

char UpperLetter(char letter) {
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

} // namespace

std::string Location::DosPath() const {
    std::string path{letter, ':', '\\'};
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i > 0) path += '\\';
        path += components[i];
    }
    if (trailingBackslash && !components.empty()) path += '\\';
    return path;
}

std::string_view Location::LastComponent() const {
    if (components.empty() || trailingBackslash) return {};
    return components.back();
}

HostView::Place HostView::PlaceOf(std::string_view hostPath) const {
    const std::vector<std::string> components = HostComponents(hostPath);
    std::string normal(components.empty() ? 1 : 0, '/');
    for (const std::string& component : components) normal.append(1, '/').append(component);
    Place place{normal};
    // getcwd's path has no links, "." or "..", so that the mount it lies on
    // tells whether a mount point is on its way.
    const DriveInfo* drive =
        hostDrives_ ? TheHostDrives().OfCanonicalPath(normal) : DriveOfHostPath(drives_, normal);
    if (drive == nullptr) return place;
    place.drive = drive->letter;
    std::string dir = drive->mountPoint;
    std::string dos;
    for (const std::string& component :
         HostComponents(std::string_view(normal).substr(drive->mountPoint.size()))) {
        place.components.push_back(ShortNameIn(dir, component));
        dos += '\\';
        dos += place.components.back();
        dir = JoinHostPath(dir, component);
    }
    place.directory = dos.empty() ? "\\" : dos;
    return place;
}

HostView::HostView(std::vector<DriveInfo> drives, std::string workingDirectory, bool removed,
                   std::shared_ptr<ZoneSource> zone)
    : HostView(std::move(drives), false, std::move(workingDirectory), removed, std::move(zone)) {}

HostView::HostView(std::vector<DriveInfo> drives, bool hostDrives, std::string workingDirectory,
                   bool removed, std::shared_ptr<ZoneSource> zone)
    : drives_(std::move(drives)), hostDrives_(hostDrives),
      zone_(zone != nullptr ? std::move(zone) : std::make_shared<ZoneSource>()) {
    place_ = PlaceOf(workingDirectory);
    // Where a removed working directory was is still its DOS path; a root
    // cannot be removed, so the removed place always has a component to miss.
    if (removed && !place_.components.empty()) place_.hostPath.clear();
}

HostView HostView::FromHost() {
    const HostWorkingDirectory cwd = WorkingDirectory();
    return HostView({}, true, cwd.path, cwd.removed, nullptr);
}

const std::vector<DriveInfo>& HostView::Drives() const {
    return hostDrives_ ? TheHostDrives().All() : drives_;
}

sys::Result<std::string> HostView::PathInWorkingDirectory(std::string_view dosName) const {
    if (place_.hostPath.empty()) return {{}, ENOENT};
    const HostDirectory listing = ReadHostDirectory(place_.hostPath, EntryDetail::NamesOnly());
    if (listing.error != ReadError::none) return {{}, listing.failure.error, listing.failure.call};
    const HostEntry* existing = MatchComponent(listing.entries, dosName);
    return {JoinHostPath(place_.hostPath, existing != nullptr ? std::string(existing->hostName)
                                                              : Cp437ToUtf8(dosName))};
}

const DriveInfo* HostView::FindDrive(char letter) const {
    return hostDrives_ ? TheHostDrives().Find(letter) : DriveOfLetter(drives_, letter);
}

std::string HostView::CurrentDirectory(char drive) const {
    return UpperLetter(drive) == place_.drive ? place_.directory : "\\";
}

std::string HostView::Expand(std::string_view text) const {
    return ExpandPathWith(text, place_.drive,
                          [this](char drive) { return CurrentDirectory(drive); });
}

Location HostView::Resolve(std::string_view text) const {
    return ResolveExpanded(Expand(text));
}

Location HostView::ResolveExpanded(std::string_view expanded) const {
    const FullPath path = ParseFullPath(expanded);
    Location where;
    where.letter = path.drive;
    where.drive = FindDrive(path.drive);
    where.components = path.components;
    where.trailingBackslash = path.trailingBackslash;
    if (where.drive == nullptr) return where;
    const std::size_t depth = where.components.empty() || where.trailingBackslash
                                  ? where.components.size()
                                  : where.components.size() - 1;
    where.hostDirectory = HostPathOf(*where.drive, where.components, depth);
    return where;
}

std::optional<Location> HostView::AsDirectory(const Location& where) const {
    if (where.drive == nullptr || !where.hostDirectory) return std::nullopt;
    const std::string_view last = where.LastComponent();
    if (last.empty()) return where; // the root, or "X:\A\": a directory already
    const std::optional<std::string> name = EntryNamed(*where.hostDirectory, last);
    if (!name) return std::nullopt;
    const std::string host = JoinHostPath(*where.hostDirectory, *name);
    const std::optional<EntryInfo> info = StatHostEntry(host, *name, EntryDetail::NoDates());
    if (!info || (info->attribute & ATTR_DIRECTORY) == 0) return std::nullopt;
    Location directory = where;
    directory.trailingBackslash = true;
    directory.hostDirectory = host;
    return directory;
}

Location HostView::WithMask(Location directory, std::string mask) {
    if (!directory.trailingBackslash && !directory.components.empty())
        directory.components.pop_back();
    directory.trailingBackslash = false;
    directory.components.push_back(std::move(mask));
    return directory;
}

std::optional<std::string> HostView::HostPathOf(const Location& where) const {
    if (where.drive == nullptr) return std::nullopt;
    return HostPathOf(*where.drive, where.components, where.components.size());
}

std::optional<std::string> HostView::HostPathOf(const DriveInfo& drive,
                                                const std::vector<std::string>& components,
                                                std::size_t count) const {
    count = std::min(count, components.size());
    std::string host = drive.mountPoint;
    std::size_t i = 0;
    // Inside the working directory: its host path as this view took it, so
    // that a sibling appearing since (and shifting aliases) changes nothing.
    const std::vector<std::string>& working = place_.components;
    if (drive.letter == place_.drive && count >= working.size() &&
        std::equal(working.begin(), working.end(), components.begin())) {
        if (place_.hostPath.empty()) return std::nullopt; // the working directory was removed
        host = place_.hostPath;
        i = working.size();
    }
    for (; i < count; ++i) {
        const std::optional<std::string> name = EntryNamed(host, components[i]);
        if (!name) return std::nullopt;
        host = JoinHostPath(host, *name);
    }
    return host;
}

std::string DosPathOfHostPath(std::string_view hostPath) {
    // The host path mapped as a working directory is.
    const HostView there(Drives(), std::string(hostPath));
    std::string path{there.CurrentDrive(), ':'};
    path += there.CurrentDirectory(there.CurrentDrive());
    return path;
}

} // namespace luma::dos
