#include "dos/host_directory.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "common/system.h"
#include "dos/attributes.h"
#include "dos/cp437.h"
#include "dos/local_time.h"

namespace luma::dos {

namespace {

constexpr const char* DOSATTRIB = "user.DOSATTRIB";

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

// user.DOSATTRIB of one path; supported is cleared when the file system
// keeps no such attributes.
std::optional<std::uint8_t> ReadDosAttrib(const char* path, bool& supported) {
    char buffer[256];
    const sys::Result<std::size_t> length = sys::GetXattr(path, DOSATTRIB, buffer, sizeof buffer);
    if (!length.Ok()) {
        if (length.error == ENOTSUP || length.error == ENOSYS) supported = false;
        return std::nullopt;
    }
    return ParseDosAttrib(std::string_view(buffer, length.value));
}

// The per-entry reader of one directory: on only when the directory is
// marked, with one path buffer for all its entries.
class DosAttribReader {
  public:
    DosAttribReader(const std::string& hostDir, bool on) : on_(on) {
        if (!on_) return;
        path_ = hostDir;
        if (path_.empty() || path_.back() != '/') path_ += '/';
        prefix_ = path_.size();
    }
    std::optional<std::uint8_t> Read(const char* name) {
        if (!on_) return std::nullopt;
        path_.resize(prefix_);
        path_ += name;
        return ReadDosAttrib(path_.c_str(), on_);
    }

  private:
    bool on_;
    std::string path_;
    std::size_t prefix_ = 0;
};

// zone: where the date is converted; null leaves it 0.
EntryInfo InfoFrom(const struct stat& st, bool brokenLink, std::string_view name,
                   LocalTimeZone* zone) {
    EntryInfo info;
    info.attribute = HostAttributes(st.st_mode, brokenLink, name);
    if (zone != nullptr) info.dateTime = zone->Pack(st.st_mtime);
    info.size = !brokenLink && S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
    return info;
}

// stat with links followed; a link whose target is missing is described by
// the link itself (broken). false when the entry is gone.
bool StatFollowing(int dirFd, const char* path, struct stat& st, bool& broken) {
    broken = false;
    sys::Result<struct stat> found = sys::FStatAt(dirFd, path, 0);
    if (!found.Ok()) {
        found = sys::FStatAt(dirFd, path, AT_SYMLINK_NOFOLLOW);
        if (!found.Ok()) return false;
        broken = S_ISLNK(found.value.st_mode);
    }
    st = found.value;
    return true;
}

bool MayBeProgram(unsigned char type) {
    return type == DT_REG || type == DT_LNK || type == DT_UNKNOWN;
}

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Where one entry's text lies in HostDirectory::names.
struct NameSpan {
    std::uint32_t at = 0;
    std::uint16_t hostSize = 0;
    std::uint16_t foldedSize = 0;
    bool lossless = true;
    bool program = false;
};

} // namespace

std::string JoinHostPath(const std::string& dir, std::string_view name) {
    std::string path;
    path.reserve(dir.size() + 1 + name.size());
    path = dir;
    if (dir.empty() || dir.back() != '/') path += '/';
    path += name;
    return path;
}

std::optional<EntryInfo> StatHostEntry(const std::string& hostPath, std::string_view hostName) {
    struct stat st {};
    bool broken = false;
    if (!StatFollowing(AT_FDCWD, hostPath.c_str(), st, broken)) return std::nullopt;
    EntryInfo info = InfoFrom(st, broken, hostName, &LocalTimeZone::Current());
    std::size_t slash = hostPath.find_last_of('/');
    std::string parent = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : hostPath.substr(0, slash);
    if (sys::GetXattr(parent.c_str(), DOSATTRIB, nullptr, 0).Ok()) {
        bool supported = true;
        if (auto dosAttrib = ReadDosAttrib(hostPath.c_str(), supported)) {
            info.attribute = WithDosAttrib(info.attribute, *dosAttrib);
        }
    }
    return info;
}

HostDirectory ReadHostDirectory(const std::string& hostDir, EntryDetail detail, DotEntries dots) {
    HostDirectory result;
    sys::Result<sys::FileDescriptor> opened = sys::Open(hostDir.c_str(), O_RDONLY | O_DIRECTORY);
    if (!opened.Ok()) {
        result.error = opened.error == EACCES ? ReadError::Unreadable : ReadError::NotFound;
        result.errorNumber = opened.error;
        return result;
    }
    DirStream dir(fdopendir(opened.value.Get()));
    if (dir.get() == nullptr) {
        result.error = ReadError::Unreadable;
        result.errorNumber = errno;
        return result;
    }
    opened.value.Release(); // the stream owns it now
    const int dirFd = dirfd(dir.get());
    const bool full = detail != EntryDetail::NamesOnly;
    // Samba and Wine mark the directories whose entries carry DOS attributes;
    // only there is each entry asked (one query of the directory instead of
    // one per entry everywhere).
    DosAttribReader dosAttrib(hostDir, full && sys::FGetXattr(dirFd, DOSATTRIB, nullptr, 0).Ok());
    // The zone is not even loaded when no date is wanted.
    LocalTimeZone* zone = detail == EntryDetail::Full ? &LocalTimeZone::Current() : nullptr;

    auto describe = [&](const char* name, std::size_t size, struct stat& st, bool broken) {
        EntryInfo info = InfoFrom(st, broken, {name, size}, zone);
        if (auto attrib = dosAttrib.Read(name)) {
            info.attribute = WithDosAttrib(info.attribute, *attrib);
        }
        return info;
    };
    if (full && dots == DotEntries::Describe) {
        std::optional<EntryInfo>* own[] = {&result.self, &result.parent};
        const char* ownNames[] = {".", ".."};
        for (int i = 0; i < 2; ++i) {
            struct stat st {};
            bool broken = false;
            if (StatFollowing(dirFd, ownNames[i], st, broken)) {
                *own[i] = describe(ownNames[i], std::strlen(ownNames[i]), st, broken);
            }
        }
    }

    std::vector<char>& text = result.names;
    std::vector<NameSpan> spans;
    text.reserve(16 * 1024);
    spans.reserve(256);
    result.entries.reserve(256);
    while (dirent* entry = readdir(dir.get())) {
        const char* name = entry->d_name;
        if (IsDotOrDotDot(name)) continue;
        const std::size_t size = std::strlen(name);
        HostEntry e;
        NameSpan span;
        const bool needInfo =
            full || (MayBeProgram(entry->d_type) && !HasOwnExtension({name, size}));
        if (needInfo) {
            struct stat st; // filled by fstatat
            bool broken = false;
            // Gone since readdir: not an entry any more.
            if (!StatFollowing(dirFd, name, st, broken)) continue;
            span.program = !broken && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
            if (full) {
                EntryInfo info = describe(name, size, st, broken);
                e.attribute = info.attribute;
                e.dateTime = info.dateTime;
                e.size = info.size;
            }
        }
        // The host name, then its code page 437 form (never longer).
        span.at = static_cast<std::uint32_t>(text.size());
        span.hostSize = static_cast<std::uint16_t>(size);
        text.resize(text.size() + 2 * size);
        char* out = text.data() + span.at;
        std::memcpy(out, name, size);
        span.foldedSize = static_cast<std::uint16_t>(
            Utf8ToCp437Upper({name, size}, InvalidBytes::Lossy, out + size, span.lossless));
        text.resize(span.at + size + span.foldedSize);
        spans.push_back(span);
        result.entries.push_back(e);
    }

    // names no longer grows: the views can be made.
    const std::size_t count = spans.size();
    std::vector<ShortNameSource> sources(count);
    for (std::size_t i = 0; i < count; ++i) {
        const NameSpan& s = spans[i];
        const char* at = text.data() + s.at;
        sources[i] = {{at, s.hostSize}, {at + s.hostSize, s.foldedSize}, s.lossless, s.program};
    }
    std::vector<ShortName> shortNames(count);
    AssignShortNames(sources, shortNames);
    for (std::size_t i = 0; i < count; ++i) {
        HostEntry& e = result.entries[i];
        e.hostName = sources[i].hostName;
        if (sources[i].lossless) e.foldedName = sources[i].cp437;
        e.shortName = shortNames[i];
    }
    return result;
}

} // namespace luma::dos
