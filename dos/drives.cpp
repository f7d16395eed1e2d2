#include "dos/drives.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/mount_source.h"

namespace luma::dos {

namespace {

std::vector<DriveInfo> ReadDriveTable() {
    return BuildDriveTable(ReadMountTable(), [](const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    });
}

} // namespace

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

} // namespace luma::dos
