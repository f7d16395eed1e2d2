#include "dos/host_view.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>

#include "common/cp437.h"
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

// An absolute host path with "." and ".." and repeated slashes resolved as
// written.
std::string NormalHostPath(std::string_view path) {
    const std::vector<std::string> components = HostComponents(path);
    std::string normal(components.empty() ? 1 : 0, '/');
    for (const std::string& component : components) normal.append(1, '/').append(component);
    return normal;
}

// Calls `each` with every component of a normal host path below the
// drive's mount point, and its 8.3 name from one read of its parent; the
// last one is of `lastKind`, the others are directories.
template <typename Each>
void ForEachComponentBelow(const DriveInfo& drive, std::string_view normal, ComponentKind lastKind,
                           Each each) {
    std::string dir = drive.mountPoint;
    std::vector<std::string> components = HostComponents(normal.substr(drive.mountPoint.size()));
    for (std::size_t i = 0; i < components.size(); ++i) {
        std::string& component = components[i];
        const bool last = i + 1 == components.size();
        ComponentName dos = ShortNameIn(dir, component, last ? lastKind : ComponentKind::directory);
        dir = JoinHostPath(dir, component);
        each(std::move(component), std::move(dos));
    }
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

struct HostView::Shared {
    // The host's drives, read as they are asked for.
    Shared() = default;
    // A fixture's.
    Shared(std::vector<DriveInfo> table, std::shared_ptr<ZoneSource> zone)
        : drives(std::move(table)), givenZone(std::move(zone)) {}
    ZoneSource& Zone() { return givenZone != nullptr ? *givenZone : ownZone; }

    HostDrives drives;
    std::shared_ptr<ZoneSource> givenZone; // a fixture's own, else ownZone (TZ's)
    ZoneSource ownZone;
};

HostView::Place HostView::PlaceOf(std::string_view hostPath) const {
    Place place{NormalHostPath(hostPath)};
    // getcwd's path has no links, "." or "..", so that the mount it lies on
    // tells whether a mount point is on its way.
    const DriveInfo* drive = shared_->drives.OfCanonicalPath(place.hostPath);
    if (drive == nullptr) return place;
    place.drive = drive->letter;
    std::string dos;
    ForEachComponentBelow(*drive, place.hostPath, ComponentKind::directory,
                          [&](std::string, ComponentName name) {
                              place.components.push_back(std::move(name.shortName));
                              dos += '\\';
                              dos += place.components.back();
                          });
    place.directory = dos.empty() ? "\\" : dos;
    return place;
}

HostView::HostView(std::vector<DriveInfo> drives, std::string workingDirectory, bool removed,
                   std::shared_ptr<ZoneSource> zone)
    : shared_(std::make_shared<Shared>(std::move(drives), std::move(zone))) {
    TakePlace(workingDirectory, removed);
}

void HostView::TakePlace(std::string_view workingDirectory, bool removed) {
    place_ = PlaceOf(workingDirectory);
    // Where a removed working directory was is still its DOS path; a root
    // cannot be removed, so the removed place always has a component to miss.
    if (removed && !place_.components.empty()) place_.hostPath.clear();
}

HostView HostView::FromHost() {
    const HostWorkingDirectory cwd = WorkingDirectory();
    HostView host(std::make_shared<Shared>());
    host.TakePlace(cwd.path, cwd.removed);
    return host;
}

const HostDrives& HostView::Drives() const {
    return shared_->drives;
}

ZoneSource& HostView::Zone() const {
    return shared_->Zone();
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
    return shared_->drives.Find(letter);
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
    // Whether it is a directory is all that is asked (links followed): no
    // user.DOSATTRIB can make a directory of it or take that away.
    const sys::Result<struct stat> status = sys::Stat(host.c_str());
    if (!status.Ok() || !S_ISDIR(status.value.st_mode)) return std::nullopt;
    Location directory = where;
    directory.trailingBackslash = true;
    directory.hostDirectory = host;
    return directory;
}

Location HostView::WithMask(Location directory, std::string mask, std::string hostMask) {
    if (!directory.trailingBackslash && !directory.components.empty())
        directory.components.pop_back();
    directory.trailingBackslash = false;
    directory.components.push_back(std::move(mask));
    directory.hostMask = std::move(hostMask);
    return directory;
}

std::optional<std::string> HostView::HostPathOf(const Location& where) const {
    if (where.drive == nullptr) return std::nullopt;
    return HostPathOf(*where.drive, where.components, where.components.size());
}

bool HostView::InWorkingDirectory(const DriveInfo& drive,
                                  const std::vector<std::string>& components,
                                  std::size_t count) const {
    const std::vector<std::string>& working = place_.components;
    return drive.letter == place_.drive && count >= working.size() &&
           std::equal(working.begin(), working.end(), components.begin());
}

std::optional<std::string> HostView::HostPathOf(const DriveInfo& drive,
                                                const std::vector<std::string>& components,
                                                std::size_t count) const {
    count = std::min(count, components.size());
    std::string host = drive.mountPoint;
    std::size_t i = 0;
    // Inside the working directory: its host path as this view took it, so
    // that a sibling appearing since (and shifting aliases) changes nothing.
    if (InWorkingDirectory(drive, components, count)) {
        if (place_.hostPath.empty()) return std::nullopt; // the working directory was removed
        host = place_.hostPath;
        i = place_.components.size();
    }
    for (; i < count; ++i) {
        const std::optional<std::string> name = EntryNamed(host, components[i]);
        if (!name) return std::nullopt;
        host = JoinHostPath(host, *name);
    }
    return host;
}

Location HostView::LocateHostEntry(std::string_view hostPath) const {
    return LocateHostPath(hostPath, false);
}

Location HostView::LocateHostDirectory(std::string_view hostPath) const {
    return LocateHostPath(hostPath, true);
}

Location HostView::LocateHostPath(std::string_view hostPath, bool directory) const {
    const std::string normal = NormalHostPath(hostPath);
    const DriveInfo* drive = shared_->drives.OfHostPath(normal);
    if (drive == nullptr) return ResolveExpanded("C:\\");
    Location where;
    where.letter = drive->letter;
    where.drive = drive;
    // The host names and whether their parents could be read, for the
    // directories on the way.
    std::vector<std::string> hostNames;
    std::vector<bool> parentRead;
    const ComponentKind lastKind = directory ? ComponentKind::directory : ComponentKind::anyEntry;
    ForEachComponentBelow(*drive, normal, lastKind, [&](std::string hostName, ComponentName name) {
        hostNames.push_back(std::move(hostName));
        parentRead.push_back(name.parentRead.Ok());
        where.components.push_back(std::move(name.shortName));
    });
    where.trailingBackslash = directory && !hostNames.empty(); // a root is a directory as it is
    // The directories on the way are where HostPathOf would find them by
    // these names, without asking again: inside the working directory by its
    // host path as this view took it, below it in each parent, which only
    // names an entry by a DOS name where it can be read.
    const std::size_t depth =
        directory || hostNames.empty() ? hostNames.size() : hostNames.size() - 1;
    std::string host = drive->mountPoint;
    std::size_t i = 0;
    if (InWorkingDirectory(*drive, where.components, depth)) {
        if (place_.hostPath.empty()) return where; // the working directory was removed
        host = place_.hostPath;
        i = place_.components.size();
    }
    for (; i < depth; ++i) {
        if (!parentRead[i]) return where;
        host = JoinHostPath(host, hostNames[i]);
    }
    where.hostDirectory = std::move(host);
    return where;
}

} // namespace luma::dos
