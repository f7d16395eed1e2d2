#include "dos/drives.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/host_directory.h"
#include "dos/host_file.h"
#include "dos/mount_table.h"
#include "dos/short_name.h"
#include "dos/working_place.h"

namespace luma::dos {

namespace {

std::vector<DriveInfo> ReadDriveTable() {
    const std::string text = ReadHostFile("/proc/self/mountinfo").value_or("");
    return BuildDriveTable(ParseMountInfo(text), [](const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    });
}

// The working directory's host path. One that was removed has none; what
// the kernel still knows of it ("/old/path (deleted)") names where it was.
struct HostWorkingDirectory {
    std::string path;
    bool removed = false;
};
HostWorkingDirectory WorkingDirectory() {
    std::string buffer(4096, '\0');
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno == ERANGE && buffer.size() <= (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        constexpr std::string_view DELETED = " (deleted)";
        const ssize_t n = readlink("/proc/self/cwd", buffer.data(), buffer.size());
        std::string_view was(buffer.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
        if (was.ends_with(DELETED)) was.remove_suffix(DELETED.size());
        if (was.empty() || was.front() != '/') was = "/";
        return {std::string(was), true};
    }
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return {buffer, false};
}

// The 8.3 name of one component of a host path, from one read of its
// parent; a parent that cannot be read gives the name as it would stand alone.
std::string ShortNameIn(const std::string& parent, const std::string& name) {
    HostDirectory dir = ReadHostDirectory(parent, EntryDetail::NamesOnly);
    for (const HostEntry& e : dir.entries) {
        if (e.hostName == name) return std::string(e.shortName.view());
    }
    return AssignShortNames({{name, false}}).front();
}

struct DosPlace {
    std::string hostPath;
    char drive = 'C';
    std::string directory = "\\";
    std::vector<std::string> components; // of directory
    bool removed = false;                // the working directory no longer exists
};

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

// The drive of a host path and its components below the drive's root, each
// by its 8.3 name.
DosPlace PlaceOfHostPath(std::string_view hostPath) {
    const std::vector<std::string> components = HostComponents(hostPath);
    std::string normal(components.empty() ? 1 : 0, '/');
    for (const std::string& component : components) normal.append(1, '/').append(component);
    DosPlace place{normal};
    const DriveInfo* drive = DriveOfHostPath(Drives(), normal);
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

// Mapped once for each working directory the process is in.
const DosPlace& CurrentPlace() {
    static DosPlace place;
    static bool known = false;
    const HostWorkingDirectory cwd = WorkingDirectory();
    if (known && cwd.path == place.hostPath && cwd.removed == place.removed) return place;
    place = PlaceOfHostPath(cwd.path);
    // Where the working directory was is still its DOS path; a root cannot
    // be removed, so the removed place always has a component to miss.
    place.removed = cwd.removed && !place.components.empty();
    place.hostPath = cwd.path;
    known = true;
    return place;
}

} // namespace

bool WorkingDirectoryPrefix(char drive, const std::vector<std::string>& components,
                            std::string& hostPath, std::size_t& consumed) {
    const DosPlace& place = CurrentPlace();
    if (drive != place.drive || components.size() < place.components.size() ||
        !std::equal(place.components.begin(), place.components.end(), components.begin())) {
        return false;
    }
    hostPath = place.removed ? std::string() : place.hostPath;
    consumed = place.components.size();
    return true;
}

std::string DosPathOfHostPath(std::string_view hostPath) {
    const DosPlace place = PlaceOfHostPath(hostPath);
    std::string path{place.drive, ':'};
    path += place.directory;
    return path;
}

const std::vector<DriveInfo>& Drives() {
    static const std::vector<DriveInfo> drives = ReadDriveTable();
    return drives;
}

const DriveInfo* FindDrive(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    for (const DriveInfo& d : Drives()) {
        if (d.letter == letter) return &d;
    }
    return nullptr;
}

char CurrentDrive() {
    return CurrentPlace().drive;
}

std::string CurrentDirectory(char drive) {
    if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
    const DosPlace& place = CurrentPlace();
    return drive == place.drive ? place.directory : "\\";
}

} // namespace luma::dos
