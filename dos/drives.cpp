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

std::string WorkingDirectory() {
    std::string buffer(4096, '\0');
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return "/";
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

// The 8.3 name of one component of the working directory, from one read of
// its parent; a parent that cannot be read gives the name as it would stand alone.
std::string ShortNameIn(const std::string& parent, const std::string& name) {
    HostDirectory dir = ReadHostDirectory(parent, EntryDetail::NamesOnly);
    for (const HostEntry& e : dir.entries) {
        if (e.hostName == name) return std::string(e.shortName.view());
    }
    return AssignShortNames({{name, false}}).front();
}

struct WorkingPlace {
    std::string hostPath;
    char drive = 'C';
    std::string directory = "\\";
    std::vector<std::string> components; // of directory
};

// Mapped once for each working directory the process is in.
const WorkingPlace& CurrentPlace() {
    static WorkingPlace place;
    static bool known = false;
    std::string cwd = WorkingDirectory();
    if (known && cwd == place.hostPath) return place;
    place = WorkingPlace{cwd, 'C', "\\"};
    known = true;
    const DriveInfo* drive = DriveOfHostPath(Drives(), cwd);
    if (drive == nullptr) return place;
    place.drive = drive->letter;
    std::string dir = drive->mountPoint;
    std::string_view rest = std::string_view(cwd).substr(drive->mountPoint.size());
    std::string dos;
    while (!rest.empty()) {
        while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
        if (rest.empty()) break;
        std::size_t slash = rest.find('/');
        std::string component(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
        place.components.push_back(ShortNameIn(dir, component));
        dos += '\\';
        dos += place.components.back();
        dir = JoinHostPath(dir, component);
    }
    place.directory = dos.empty() ? "\\" : dos;
    return place;
}

} // namespace

bool WorkingDirectoryPrefix(char drive, const std::vector<std::string>& components,
                            std::string& hostPath, std::size_t& consumed) {
    const WorkingPlace& place = CurrentPlace();
    if (drive != place.drive || components.size() < place.components.size() ||
        !std::equal(place.components.begin(), place.components.end(), components.begin())) {
        return false;
    }
    hostPath = place.hostPath;
    consumed = place.components.size();
    return true;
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
    const WorkingPlace& place = CurrentPlace();
    return drive == place.drive ? place.directory : "\\";
}

} // namespace luma::dos
