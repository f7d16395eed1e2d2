#include "dos/host_directory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <span>
#include <sys/stat.h>

#include "common/system.h"
#include "dos/attributes.h"
#include "dos/cp437.h"
#include "dos/entry_status.h"
#include "dos/local_time.h"

namespace luma::dos {

namespace {

constexpr std::size_t SMALLEST_ENTRY_BYTES = 12;

// The entries of an open directory in large batches straight from the
// kernel (a DIR stream would fstat and fcntl the descriptor once more).
class EntryBatches {
  public:
    // size: of the batches, from SMALLEST to LARGEST; a large directory
    // takes fewer calls with a larger one. steady: every call asks for
    // STEADY bytes only, so that names reach the status readers as a steady
    // stream instead of in a few large bursts they would wait between (the
    // kernel takes about as long for the directory in small calls).
    explicit EntryBatches(int fd, std::size_t size = SMALLEST, bool steady = false)
        : fd_(fd), size_(steady ? STEADY : std::clamp(size, SMALLEST, LARGEST)),
          buffer_(new char[size_]) {}
    // The next entry, or nullptr at the end or after a failed read.
    const dirent64* Next() {
        if (at_ == end_) {
            const sys::Result<std::size_t> got = sys::GetDents(fd_, buffer_.get(), size_);
            if (!got.Ok() || got.value == 0) {
                failure_ = got.AsStatus();
                return nullptr;
            }
            at_ = 0;
            end_ = got.value;
        }
        const auto* entry = reinterpret_cast<const dirent64*>(buffer_.get() + at_);
        at_ += entry->d_reclen;
        return entry;
    }
    // How the reads went: a failure, or Ok after the end.
    sys::Status Failure() const { return failure_; }

  private:
    static constexpr std::size_t SMALLEST = 32 * 1024;
    static constexpr std::size_t LARGEST = 256 * 1024;
    static constexpr std::size_t STEADY = 4 * 1024; // some 140 names
    int fd_;
    std::size_t size_;
    std::unique_ptr<char[]> buffer_;
    std::size_t at_ = 0, end_ = 0;
    sys::Status failure_;
};

// zone: where the date is converted; null leaves it 0.
EntryInfo InfoFrom(mode_t mode, std::int64_t size, std::time_t modified, bool brokenLink,
                   std::string_view name, LocalTimeZone* zone) {
    EntryInfo info;
    info.attribute = HostAttributes(mode, brokenLink, name);
    if (zone != nullptr) info.dateTime = zone->Pack(modified);
    info.size = !brokenLink && S_ISREG(mode) ? size : 0;
    return info;
}

EntryInfo InfoFrom(const struct stat& st, bool brokenLink, std::string_view name,
                   LocalTimeZone* zone) {
    return InfoFrom(st.st_mode, st.st_size, st.st_mtime, brokenLink, name, zone);
}

// A directory described by its name alone: not read-only, hidden by a
// leading dot, no date or size.
EntryInfo UnstattedDirectory(std::string_view name) {
    return InfoFrom(S_IFDIR | S_IRWXU, 0, 0, false, name, nullptr);
}

// An entry whose status cannot be read: what its name and the directory
// pass's type tell (a directory, hidden by a leading dot), marked so that
// nothing else is shown of it.
EntryInfo UnreadEntry(std::uint32_t typeMode, std::string_view name) {
    EntryInfo info;
    const std::uint8_t named = HostAttributes(S_IFREG | S_IWUSR, false, name) & ATTR_HIDDEN;
    info.attribute =
        static_cast<std::uint8_t>((S_ISDIR(typeMode) ? ATTR_DIRECTORY : 0) | named | ATTR_UNREAD);
    return info;
}

// The directory pass's type as S_IF bits; 0 where it tells none.
std::uint32_t TypeMode(unsigned char type) {
    return type == DT_UNKNOWN ? 0 : DTTOIF(type);
}

} // namespace

bool IsProgram(mode_t mode) {
    return S_ISREG(mode) && (mode & 0111) != 0;
}

namespace {

bool MayBeProgram(unsigned char type) {
    return type == DT_REG || type == DT_LNK || type == DT_UNKNOWN;
}

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Room for names in blocks that never move, so that a name can be handed to
// the status reads while more are being added.
class NameStore {
  public:
    explicit NameStore(std::vector<std::unique_ptr<char[]>>& blocks) : blocks_(blocks) {}
    // At least `bytes` (at most the largest block) of room after what was
    // kept so far. Blocks grow from small and are not cleared, so a small
    // directory touches little memory.
    char* Room(std::size_t bytes) {
        if (blocks_.empty() || used_ + bytes > size_) {
            size_ = blocks_.empty() ? FIRST_BLOCK : std::min(2 * size_, LARGEST_BLOCK);
            blocks_.emplace_back(new char[size_]); // never moved: its names stay where they are
            used_ = 0;
        }
        return blocks_.back().get() + used_;
    }
    // Keeps the first `bytes` of the last room given.
    void Keep(std::size_t bytes) { used_ += bytes; }

  private:
    static constexpr std::size_t FIRST_BLOCK = 4 * 1024; // more than the longest name twice
    static constexpr std::size_t LARGEST_BLOCK = 64 * 1024;
    std::vector<std::unique_ptr<char[]>>& blocks_;
    std::size_t size_ = 0; // of the last block
    std::size_t used_ = 0;
};

void SetInfo(HostEntry& entry, const EntryInfo& info) {
    entry.attribute = info.attribute;
    entry.dateTime = info.dateTime;
    entry.size = info.size;
}

// One read of an open directory: what is asked of its entries, and what
// their status is told with.
struct DirectoryRead {
    DirectoryRead(int fd, const std::string& dir, EntryDetail asked)
        : dirFd(fd), hostDir(dir), detail(asked),
          own(asked.status ? ReadOwnDosAttrib(fd) : OwnDosAttrib{}), dosAttrib(fd, dir, own.kept),
          zone(asked.status && asked.dates != nullptr ? &asked.dates->Zone() : nullptr),
          directoriesStatted(asked.directoryStatus) {}

    int dirFd;
    const std::string& hostDir;
    EntryDetail detail;
    // The directory's own user.DOSATTRIB, asked once where statuses are
    // read: its "." entry's bits, and whether the file system keeps any.
    OwnDosAttrib own;
    // Every entry is asked for its user.DOSATTRIB where statuses are read,
    // relative to the open directory, unless the directory's own query
    // tells that the file system keeps no such attributes.
    DosAttribReader dosAttrib;
    // The zone is not even loaded when no date is wanted.
    LocalTimeZone* zone;
    // A directory the pass names as one is described without its status
    // where nothing it would tell is wanted.
    bool directoriesStatted;
};

// "." and ".." (self and parent), as a Full read describes them.
void DescribeOwnEntries(DirectoryRead& read, HostDirectory& result) {
    std::optional<EntryInfo>* own[] = {&result.self, &result.parent};
    const char* ownNames[] = {".", ".."};
    // "." is the open directory itself, whose bits were read already.
    const auto dosBits = [&read](int i) {
        return i == 0 ? read.own.bits : read.dosAttrib.Read("..");
    };
    for (int i = 0; i < 2; ++i) {
        if (!read.directoriesStatted) {
            EntryInfo info = UnstattedDirectory(ownNames[i]);
            if (const std::optional<std::uint8_t> bits = dosBits(i))
                info.attribute = WithDosAttrib(info.attribute, *bits);
            *own[i] = info;
            continue;
        }
        const sys::Result<FollowedStatus> found = StatFollowing(read.dirFd, ownNames[i]);
        if (!found.Ok()) {
            // A directory that may be read but not searched: "." is its own
            // descriptor's status, ".." cannot be read.
            if (found.error == ENOENT) continue;
            const sys::Result<struct stat> self =
                i == 0 ? sys::FStat(read.dirFd) : sys::Result<struct stat>{{}, EACCES};
            *own[i] = self.Ok() ? InfoFrom(self.value, false, ownNames[i], read.zone)
                                : UnreadEntry(S_IFDIR, ownNames[i]);
            continue;
        }
        EntryInfo info =
            InfoFrom(found.value.status, found.value.brokenLink, ownNames[i], read.zone);
        if (const std::optional<std::uint8_t> bits = dosBits(i))
            info.attribute = WithDosAttrib(info.attribute, *bits);
        *own[i] = info;
    }
}

// A directory's size in bytes tells roughly how many entries it holds (some
// 28 to 40 bytes each on ext4); it only decides how early threads start and
// how large the batches of the directory pass are, never what is read.
struct DirectorySize {
    std::size_t bytes = 0;
    std::size_t expected = 0; // entries
};

// The size of a directory whose statuses are read, told to the status reads
// (none for a names-only read, which starts no thread).
DirectorySize ExpectEntries(const DirectoryRead& read, StatusPipeline& statuses) {
    DirectorySize size;
    if (!read.detail.status) return size;
    if (const sys::Result<struct stat> own = sys::FStat(read.dirFd); own.Ok()) {
        size.bytes = static_cast<std::size_t>(own.value.st_size);
        size.expected = size.bytes / DIRECTORY_BYTES_PER_ENTRY;
        statuses.Expect(size.expected);
    }
    return size;
}

// The directory pass: every name into the result's entries and its 8.3
// source, each handed to the status reads as it is found (workers read
// them meanwhile in a large directory); afterwards only what the statuses
// tell is filled in. The failure of the directory's reads, if any.
sys::Status ReadEntryNames(const DirectoryRead& read, const DirectorySize& size,
                           StatusPipeline& statuses, HostDirectory& result,
                           std::vector<ShortNameSource>& sources) {
    const bool full = read.detail.status;
    const char initial = read.detail.initial;
    const bool directoriesStatted = read.directoriesStatted;
    const bool dosAttrib = read.dosAttrib.On();
    NameStore store(result.names);
    std::vector<HostEntry>& entries = result.entries;
    // Room for as many entries as the directory's size could hold (ext4's
    // least entry takes 12 bytes), so that they are never copied to grow;
    // room that no entry takes is never touched and costs no memory.
    const std::size_t room =
        std::clamp<std::size_t>(size.bytes / SMALLEST_ENTRY_BYTES, 64, 256 * 1024);
    entries.reserve(room);
    sources.reserve(room);
    const bool threaded = size.expected >= ENTRIES_BEFORE_THREADS;
    if (threaded) {
        const std::size_t filled = std::min(size.expected, room); // within what was reserved
        statuses.MapInWhileIdle({{entries.data(), filled * sizeof(HostEntry)},
                                 {sources.data(), filled * sizeof(ShortNameSource)}});
    }
    // Where workers wait for names, the directory comes in small, steady calls.
    EntryBatches batches(read.dirFd, size.bytes, threaded);
    while (const dirent64* entry = batches.Next()) {
        const char* name = entry->d_name;
        if (IsDotOrDotDot(name)) continue;
        const std::size_t length = std::strlen(name);
        // The host name with its terminating NUL (the status reads need it),
        // then its code page 437 form (never longer).
        char* out = store.Room(2 * length + 1);
        std::memcpy(out, name, length + 1);
        const auto [foldedSize, lossless] =
            Utf8ToCp437Upper({name, length}, InvalidBytes::lossy, out + length + 1);
        const std::string_view hostName(out, length), folded(out + length + 1, foldedSize);
        ++result.namesMet;
        if (initial != 0 && ShortNameInitial(folded) != initial) continue;
        store.Keep(length + 1 + foldedSize);
        HostEntry& e = entries.emplace_back();
        e.hostName = hostName;
        if (lossless) e.foldedName = folded;
        sources.push_back({hostName, folded, lossless, false});
        // A directory whose status tells nothing wanted is asked for its
        // DOS attributes alone.
        const Asked asked = full ? (directoriesStatted || entry->d_type != DT_DIR ? Asked::status
                                    : dosAttrib ? Asked::attributesOnly
                                                : Asked::nothing)
                            : MayBeProgram(entry->d_type) && !HasOwnExtension({name, length})
                                ? Asked::status
                                : Asked::nothing;
        statuses.Add(out, asked, TypeMode(entry->d_type));
    }
    return batches.Failure();
}

// The entries in directory order with what their statuses tell, without
// those that went since the directory pass.
void KeepEntriesThere(const DirectoryRead& read, const StatusPipeline& statuses,
                      std::vector<HostEntry>& entries, std::vector<ShortNameSource>& sources) {
    const bool full = read.detail.status;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const EntryStatus& status = statuses[i];
        if (status.state == EntryState::gone) continue;
        if (kept != i) {
            entries[kept] = entries[i];
            sources[kept] = sources[i];
        }
        HostEntry& e = entries[kept];
        if (full &&
            (status.state == EntryState::notAsked || status.state == EntryState::attributesOnly)) {
            EntryInfo info = UnstattedDirectory(e.hostName); // the only ones not statted
            if (status.dosAttrib != NO_DOSATTRIB)
                info.attribute =
                    WithDosAttrib(info.attribute, static_cast<std::uint8_t>(status.dosAttrib));
            SetInfo(e, info);
        } else if (full && status.state == EntryState::unread) {
            SetInfo(e, UnreadEntry(status.mode, e.hostName));
        } else if (full) {
            const bool broken = status.state == EntryState::brokenLink;
            EntryInfo info =
                InfoFrom(status.mode, status.size, status.modified, broken, e.hostName, read.zone);
            if (status.dosAttrib != NO_DOSATTRIB)
                info.attribute =
                    WithDosAttrib(info.attribute, static_cast<std::uint8_t>(status.dosAttrib));
            SetInfo(e, info);
        }
        sources[kept].program = status.state == EntryState::present && IsProgram(status.mode);
        ++kept;
    }
    entries.resize(kept);
    sources.resize(kept);
}

// Every entry's 8.3 name, as the whole of what was kept assigns them.
void AssignEntryNames(std::vector<HostEntry>& entries, std::span<const ShortNameSource> sources) {
    std::vector<ShortName> shortNames(entries.size());
    AssignShortNames(sources, shortNames);
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].shortName = shortNames[i];
}

} // namespace

std::string JoinHostPath(const std::string& dir, std::string_view name) {
    std::string path;
    path.reserve(dir.size() + 1 + name.size());
    path = dir;
    if (dir.empty() || dir.back() != '/') path += '/';
    path += name;
    return path;
}

std::optional<EntryInfo> StatHostEntry(const std::string& hostPath, std::string_view hostName,
                                       EntryDetail detail) {
    const sys::Result<FollowedStatus> found = StatFollowing(AT_FDCWD, hostPath.c_str());
    if (!found.Ok()) return std::nullopt;
    LocalTimeZone* zone = detail.dates != nullptr ? &detail.dates->Zone() : nullptr;
    EntryInfo info = InfoFrom(found.value.status, found.value.brokenLink, hostName, zone);
    const sys::Result<std::optional<std::uint8_t>> bits = ReadDosAttrib(hostPath.c_str());
    if (bits.value) info.attribute = WithDosAttrib(info.attribute, *bits.value);
    return info;
}

sys::Status
ForEachHostName(int dirFd,
                const std::function<void(std::string_view name, bool mayBeProgram)>& each) {
    EntryBatches batches(dirFd);
    while (const dirent64* entry = batches.Next()) {
        if (!IsDotOrDotDot(entry->d_name)) each(entry->d_name, MayBeProgram(entry->d_type));
    }
    return batches.Failure();
}

HostDirectory ReadHostDirectory(const std::string& hostDir, EntryDetail detail, DotEntries dots,
                                const StatusPlan& plan) {
    HostDirectory result;
    const sys::Result<sys::FileDescriptor> opened =
        sys::Open(hostDir.c_str(), O_RDONLY | O_DIRECTORY);
    if (!opened.Ok()) {
        result.error = opened.error == EACCES ? ReadError::unreadable : ReadError::notFound;
        result.failure = opened.AsStatus();
        return result;
    }
    DirectoryRead read(opened.value.Get(), hostDir, detail);
    if (detail.status && dots == DotEntries::describe) DescribeOwnEntries(read, result);

    StatusPipeline statuses({read.dirFd, hostDir, read.dosAttrib.On()}, plan.workers,
                            static_cast<bool>(plan.afterDirectoryPass));
    const DirectorySize size = ExpectEntries(read, statuses);
    std::vector<ShortNameSource> sources;
    const sys::Status pass = ReadEntryNames(read, size, statuses, result, sources);
    if (plan.afterDirectoryPass) plan.afterDirectoryPass();
    statuses.Finish();
    // A directory whose entries cannot be read at all is unreadable, not empty.
    if (result.entries.empty() && !pass.Ok()) {
        result.error = ReadError::unreadable;
        result.failure = pass;
        return result;
    }
    KeepEntriesThere(read, statuses, result.entries, sources);
    AssignEntryNames(result.entries, sources);
    return result;
}

} // namespace luma::dos
