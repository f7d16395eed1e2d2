#include "dos/host_directory.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "dos/attributes.h"
#include "dos/cp437.h"
#include "dos/date_time.h"
#include "dos/search.h"
#include "dos/short_name.h"

namespace luma::dos {

namespace {

class DirStream {
  public:
    explicit DirStream(DIR* dir) : dir_(dir) {}
    ~DirStream() {
        if (dir_ != nullptr) closedir(dir_);
    }
    DirStream(const DirStream&) = delete;
    DirStream& operator=(const DirStream&) = delete;
    DIR* get() const { return dir_; }

  private:
    DIR* dir_;
};

// Reads user.DOSATTRIB while the file system supports it.
class DosAttribReader {
  public:
    std::optional<std::uint8_t> Read(const std::string& path) {
        if (!supported_) return std::nullopt;
        char buffer[256];
        ssize_t length = getxattr(path.c_str(), "user.DOSATTRIB", buffer, sizeof buffer);
        if (length < 0) {
            if (errno == ENOTSUP || errno == ENOSYS) supported_ = false;
            return std::nullopt;
        }
        return ParseDosAttrib(std::string_view(buffer, static_cast<std::size_t>(length)));
    }

  private:
    bool supported_ = true;
};

EntryInfo InfoFrom(const struct stat& st, bool brokenLink, const std::string& name) {
    EntryInfo info;
    info.attribute = HostAttributes(st.st_mode, brokenLink, name);
    info.dateTime = PackHostTime(st.st_mtime);
    info.size = !brokenLink && S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
    return info;
}

// stat with links followed; a link whose target is missing is described by
// the link itself (broken). false when the entry is gone.
bool StatFollowing(int dirFd, const char* path, struct stat& st, bool& broken) {
    broken = false;
    if (fstatat(dirFd, path, &st, 0) == 0) return true;
    if (fstatat(dirFd, path, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    broken = S_ISLNK(st.st_mode);
    return true;
}

bool MayBeProgram(unsigned char type) {
    return type == DT_REG || type == DT_LNK || type == DT_UNKNOWN;
}

} // namespace

std::string JoinHostPath(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::optional<EntryInfo> StatHostEntry(const std::string& hostPath, const std::string& hostName) {
    struct stat st {};
    bool broken = false;
    if (!StatFollowing(AT_FDCWD, hostPath.c_str(), st, broken)) return std::nullopt;
    EntryInfo info = InfoFrom(st, broken, hostName);
    DosAttribReader reader;
    if (auto dosAttrib = reader.Read(hostPath)) {
        info.attribute = WithDosAttrib(info.attribute, *dosAttrib);
    }
    return info;
}

HostDirectory ReadHostDirectory(const std::string& hostDir, EntryDetail detail) {
    HostDirectory result;
    int fd = open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno == EACCES ? ReadError::Unreadable : ReadError::NotFound;
        return result;
    }
    DirStream dir(fdopendir(fd));
    if (dir.get() == nullptr) {
        close(fd);
        result.error = ReadError::Unreadable;
        return result;
    }

    struct Raw {
        std::string name;
        unsigned char type;
    };
    std::vector<Raw> raw;
    while (dirent* entry = readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        raw.push_back({std::string(name), entry->d_type});
    }

    DosAttribReader dosAttrib;
    std::vector<HostEntry>& entries = result.entries;
    std::vector<ShortNameRequest> requests;
    entries.reserve(raw.size());
    requests.reserve(raw.size());
    for (Raw& r : raw) {
        HostEntry entry;
        bool program = false;
        bool needInfo =
            detail == EntryDetail::Full || (MayBeProgram(r.type) && !HasOwnExtension(r.name));
        if (needInfo) {
            struct stat st {};
            bool broken = false;
            // Gone since readdir: not an entry any more.
            if (!StatFollowing(dirfd(dir.get()), r.name.c_str(), st, broken)) continue;
            program = !broken && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
            if (detail == EntryDetail::Full) {
                EntryInfo info = InfoFrom(st, broken, r.name);
                if (auto attrib = dosAttrib.Read(JoinHostPath(hostDir, r.name))) {
                    info.attribute = WithDosAttrib(info.attribute, *attrib);
                }
                entry.attribute = info.attribute;
                entry.dateTime = info.dateTime;
                entry.size = info.size;
            }
        }
        entry.hostName = std::move(r.name);
        entries.push_back(std::move(entry));
        requests.push_back({{}, program});
    }
    // The views point into entries, which no longer grows.
    for (std::size_t i = 0; i < entries.size(); ++i) requests[i].hostName = entries[i].hostName;
    std::vector<std::string> shortNames = AssignShortNames(requests);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].shortName = std::move(shortNames[i]);
        Cp437Text folded = Utf8ToCp437Upper(entries[i].hostName, InvalidBytes::Lossy);
        if (folded.lossless) entries[i].foldedName = std::move(folded.text);
    }
    return result;
}

} // namespace luma::dos
