#include "dos/volume_label.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "common/system.h"
#include "dos/cp437.h"
#include "dos/host_directory.h"

namespace luma::dos {

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

bool LeadsToDrive(const struct stat& link, const DriveInfo& drive) {
    if (!drive.source.empty() && drive.source[0] == '/') {
        const sys::Result<struct stat> source = sys::Stat(drive.source.c_str());
        if (source.Ok() && source.value.st_dev == link.st_dev && source.value.st_ino == link.st_ino)
            return true;
    }
    return S_ISBLK(link.st_mode) && (drive.deviceMajor != 0 || drive.deviceMinor != 0) &&
           major(link.st_rdev) == drive.deviceMajor && minor(link.st_rdev) == drive.deviceMinor;
}

} // namespace

std::string DecodeUdevName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const std::optional<int> high = HexDigit(name[i + 2]);
            const std::optional<int> low = HexDigit(name[i + 3]);
            if (high && low) {
                out.push_back(static_cast<char>(*high * 16 + *low));
                i += 3;
                continue;
            }
        }
        out.push_back(name[i]);
    }
    return out;
}

std::optional<std::string> FindVolumeLabel(const HostDrives& drives, const DriveInfo& drive,
                                           const std::string& labelDirectory) {
    HostDirectory dir = ReadHostDirectory(labelDirectory, EntryDetail::NamesOnly());
    std::optional<std::string> found;
    for (const HostEntry& e : dir.entries) {
        const sys::Result<struct stat> link =
            sys::Stat(JoinHostPath(labelDirectory, e.hostName).c_str());
        if (!link.Ok()) continue;
        // Only a label that could be the drive's asks what its mount is.
        if (!LeadsToDrive(link.value, drives.WithMount(drive))) continue;
        // Two labels for one device cannot both be current; take the first
        // in byte order so that the answer does not depend on directory order.
        std::string label = DecodeUdevName(e.hostName);
        if (!found || label < *found) found = std::move(label);
    }
    if (found && found->empty()) return std::nullopt;
    return found;
}

std::string LabelSearchName(std::string_view rawLabel) {
    std::string label = Utf8ToCp437Upper(rawLabel, InvalidBytes::lossy).text.substr(0, 11);
    // Decoded escapes may hold control bytes; a label shown on the screen
    // must not move the cursor or ring: each becomes "_", as a lossy
    // character does.
    for (char& c : label)
        if (static_cast<unsigned char>(c) < 0x20) c = '_';
    if (label.size() <= 8) return label;
    std::string name = label.substr(0, 8);
    name += '.';
    name += label.substr(8);
    return name;
}

} // namespace luma::dos
