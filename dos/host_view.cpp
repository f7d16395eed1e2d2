#include "dos/host_view.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

#include "common/cp437.h"
#include "dos/attributes.h"
#include "dos/cp437.h"
#include "dos/host_directory.h"
#include "dos/host_path.h"
#include "dos/mount_table.h"
#include "dos/path_expand.h"
#include "dos/short_name.h"

namespace luma::dos {

namespace {

// The longest host name (NAME_MAX) in bytes.
constexpr std::size_t NAME_BYTES = 255;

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

// What the names of a directory alone tell of the entries that a DOS name
// (upper-case code page 437, no "~") could stand for: nothing is statted or
// assigned. Such a name can only be an entry's valid 8.3 name or its host
// name without regard to case, and so belong to an entry whose host name
// folds to it without loss, or, when it ends in ".EXE", to a program whose
// host name folds to it without (whether an entry is a program only its
// status says).
struct NameScan {
    int error = 0;        // of the read
    int matches = 0;      // host names that fold to the name
    std::string match;    // the first of them
    bool program = false; // a host name folds to the name without ".EXE"
};

// The name without ".EXE", which a program of that name claims; empty when
// the name does not end in it (or is nothing else).
std::string_view ProgramStem(std::string_view name) {
    constexpr std::string_view EXE = ".EXE";
    return name.ends_with(EXE) ? name.substr(0, name.size() - EXE.size()) : std::string_view{};
}

// A name of plain ASCII is answered by looking up each of its case forms
// instead of reading the directory where that costs less: only those forms
// fold to it (a character outside ASCII folds to a byte above 0x7F, or to
// none). In a fresh process a lookup costs about what four names of a read
// do, and a read of even one block 15 to 25 us: a few forms are always
// looked up, more of them (up to eight letters) only in a directory that
// holds enough names.
constexpr std::size_t FORMS_ALWAYS_LOOKED_UP = 4;
constexpr std::size_t FORMS_AT_MOST = 256;
constexpr std::size_t NAMES_PER_LOOKUP = 4;
constexpr std::size_t ONE_BLOCK = 4096;

// How many case forms `name` has (with those of the name without ".EXE",
// which a program may have), or 0 for a name that is not upper-case ASCII.
std::size_t CaseFormCount(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > NAME_BYTES) return 0;
    std::size_t forms = 1;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0 || byte >= 0x80 || (byte >= 'a' && byte <= 'z')) return 0;
        if (byte >= 'A' && byte <= 'Z' && (forms *= 2) > FORMS_AT_MOST) return 0;
    }
    if (!ProgramStem(name).empty()) forms += forms / 8; // the stem lacks E, X and E
    return forms;
}

bool LookupsCostLess(int dirFd, std::size_t forms) {
    if (forms == 0) return false;
    if (forms <= FORMS_ALWAYS_LOOKED_UP) return true;
    const sys::Result<struct stat> own = sys::FStat(dirFd);
    if (!own.Ok()) return false;
    // A directory of more than one block holds about a name for every
    // DIRECTORY_BYTES_PER_ENTRY of its size; and one with links beyond its
    // two holds a subdirectory for each, where the file system counts them
    // (a lower bound of its names, also within one block).
    const auto size = static_cast<std::size_t>(own.value.st_size);
    const std::size_t bySize = size > ONE_BLOCK ? size / DIRECTORY_BYTES_PER_ENTRY : 0;
    const std::size_t bySubdirectories = own.value.st_nlink > 2 ? own.value.st_nlink - 2 : 0;
    return std::max(bySize, bySubdirectories) >= NAMES_PER_LOOKUP * forms;
}

// Calls `each` with every case form of an upper-case ASCII name (each
// letter in either case, every other byte as it is) while it returns true.
template <typename Each> void ForEachCaseForm(std::string_view name, Each each) {
    std::string form(name);
    std::vector<std::size_t> letters;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] >= 'A' && name[i] <= 'Z') letters.push_back(i);
    for (std::size_t lower = 0; lower < (std::size_t{1} << letters.size()); ++lower) {
        for (std::size_t k = 0; k < letters.size(); ++k) {
            const char upper = name[letters[k]];
            form[letters[k]] = (lower >> k & 1) != 0 ? static_cast<char>(upper - 'A' + 'a') : upper;
        }
        if (!each(form)) return;
    }
}

// What ScanNames tells, from lookups of the case forms in the open
// directory; false where a lookup fails for another reason than a missing
// entry (the directory is then read after all).
bool LookUpCaseForms(int dirFd, std::string_view name, NameScan& scan) {
    bool failed = false;
    const auto present = [&](const std::string& form) {
        const sys::Result<struct stat> found =
            sys::FStatAt(dirFd, form.c_str(), AT_SYMLINK_NOFOLLOW);
        if (!found.Ok() && found.error != ENOENT && found.error != ENOTDIR) failed = true;
        return found.Ok();
    };
    ForEachCaseForm(name, [&](const std::string& form) {
        if (present(form) && scan.matches++ == 0) scan.match = form;
        return !failed;
    });
    if (const std::string_view stem = ProgramStem(name); !failed && !stem.empty()) {
        ForEachCaseForm(stem, [&](const std::string& form) {
            scan.program = present(form);
            return !scan.program && !failed;
        });
    }
    return !failed;
}

NameScan ScanNames(const std::string& dir, std::string_view name) {
    NameScan scan;
    // Opened for reading even for lookups: a directory that cannot be read
    // gives the same error either way.
    const sys::Result<sys::FileDescriptor> opened = sys::Open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (!opened.Ok()) {
        scan.error = opened.error;
        return scan;
    }
    const int dirFd = opened.value.Get();
    if (LookupsCostLess(dirFd, CaseFormCount(name)) && LookUpCaseForms(dirFd, name, scan))
        return scan;
    scan = NameScan{};
    const std::string_view withoutExe = ProgramStem(name);
    // A UTF-8 character is one to four bytes and folds to one; an ASCII
    // byte folds to its capital alone. The name without ".EXE" is the
    // shortest that counts.
    const std::size_t shortest = withoutExe.empty() ? name.size() : withoutExe.size();
    scan.error = ForEachHostName(dirFd, [&](std::string_view other) {
        if (other.size() < shortest || other.size() > 4 * name.size() || other.size() > NAME_BYTES)
            return;
        if (const auto first = static_cast<unsigned char>(other[0]);
            first < 0x80 && !name.empty() && static_cast<char>(Cp437Upper(first)) != name[0])
            return;
        char folded[NAME_BYTES];
        bool lossless = true;
        const std::size_t size = Utf8ToCp437Upper(other, InvalidBytes::lossy, folded, lossless);
        if (!lossless) return; // such a name claims no 8.3 name and matches none
        const std::string_view text(folded, size);
        if (text == name && scan.matches++ == 0) scan.match = other;
        if (!withoutExe.empty() && text == withoutExe) scan.program = true;
    });
    return scan;
}

// The entries of `dir` that could hold the 8.3 name, or an alias, that
// `cp437` (a DOS component or a folded host name) begins like, each with
// the 8.3 name the whole directory gives it: only the names of its initial
// are assigned and examined, unless the directory is too large for that.
HostDirectory EntriesLike(const std::string& dir, std::string_view cp437) {
    HostDirectory like = ReadHostDirectory(dir, EntryDetail::NamesLike(ShortNameInitial(cp437)));
    if (like.namesMet < NAMES_FOR_ONE_INITIAL) return like;
    return ReadHostDirectory(dir, EntryDetail::NamesOnly());
}

// The host name of the entry of `dir` that a DOS component names (by its 8.3
// name or its host name without regard to case); nullopt when none does.
// Without a "~" in the component, the names alone answer unless two entries
// could claim it; otherwise the directory's names are assigned.
std::optional<std::string> EntryNamed(const std::string& dir, std::string_view component) {
    if (component.find('~') == std::string_view::npos) {
        NameScan scan = ScanNames(dir, component);
        if (scan.error != 0) return std::nullopt;
        if (!scan.program && scan.matches <= 1) {
            if (scan.matches == 0) return std::nullopt;
            return std::move(scan.match);
        }
    }
    // An entry that matches has the component's initial: by its 8.3 name,
    // or by its host name folded, which gives that initial.
    const HostDirectory listing = EntriesLike(dir, component);
    const HostEntry* entry = MatchComponent(listing.entries, component);
    if (entry == nullptr) return std::nullopt;
    return std::string(entry->hostName);
}

// The 8.3 name of one component of a host path (a directory, never a
// program), from one read of its parent; a parent that cannot be read gives
// the name as it would stand alone. A name that is a valid 8.3 name keeps it
// without the parent's names being assigned, unless another entry could
// claim it first (one whose name folds to it too, or a program's).
std::string ShortNameIn(const std::string& parent, const std::string& name) {
    const Cp437Text own = Utf8ToCp437Upper(name, InvalidBytes::lossy);
    if (own.lossless && IsValidShortName(own.text)) {
        const NameScan scan = ScanNames(parent, own.text);
        if (scan.error != 0 || (scan.matches <= 1 && !scan.program)) return own.text;
    }
    const HostDirectory dir = EntriesLike(parent, own.text);
    for (const HostEntry& e : dir.entries) {
        if (e.hostName == name) return std::string(e.shortName.View());
    }
    return AssignShortNames({{name, false}}).front();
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
    if (listing.error != ReadError::none) return {{}, listing.errorNumber};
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
