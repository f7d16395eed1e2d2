/*
 * Wraps the Linux calls for files, mounts, terminals and signals so that a failure comes back as a
 * Result or Status holding the errno and the name of the call. Most wrappers hand a lambda to
 * Transfer, directly or through Call0 and Filled, and Transfer asks Strike for a planned fault
 * before it lets the lambda run. Functions with a result or retry rule of their own, such as
 * OpenAt and Poll, ask Strike themselves, and the signal functions bypass it. The fault plan is
 * shared by the whole process, so AddFault or a FaultScope has to come before the calls it is
 * meant to strike.
 */
#include "common/system.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace luma::sys {
namespace {

// The planned faults. Plain globals with no locking: tests plan them before
// the calls they strike, and a signal handler only reads them.
constexpr int FAULT_SLOTS = 4;
Fault planned[FAULT_SLOTS];
// Matching calls counted for the fault in the same slot of `planned`; the two arrays are filled
// together.
int seen[FAULT_SLOTS];
int plannedCount = 0;

// Whether a planned fault strikes this call of `call`: the errno to fail
// with, or 0 (then `count` may have been cut to a short transfer).
int Strike(Call call, std::size_t& count) {
    // Slots are tried in the order they were added, and the first that strikes ends the search, so
    // later faults for the same call do not count this one as seen. With skip 2 and times 1, the
    // first two calls pass (seen 0 and 1) and the third is struck.
    for (int i = 0; i < plannedCount; ++i) {
        // A reference, because the decrement of `times` below must last beyond this call.
        Fault& fault = planned[i];
        if (fault.call != call || fault.times == 0) continue;
        if (seen[i]++ < fault.skip) continue;
        --fault.times;
        if (fault.error != 0) return fault.error;
        // Only ever lowers the count: a limit of 10 turns a request for 100 bytes into 10 and
        // leaves one for 5 alone.
        if (count > fault.limit) count = fault.limit;
        return 0;
    }
    return 0;
}

int Strike(Call call) {
    std::size_t none = 0;
    return Strike(call, none);
}

// Runs one system call that returns -1 and sets errno on failure, again
// after EINTR, unless a planned fault strikes it first. `name` is what a
// failure names.
template <typename Syscall>
Result<std::size_t> Transfer(Call call, const char* name, std::size_t count, Syscall run) {
    for (;;) {
        // Set afresh on each round, so a limit that struck a round ended by EINTR does not shrink
        // the retry.
        std::size_t allowed = count;
        if (const int error = Strike(call, allowed); error != 0) {
            // A planned EINTR takes the same path as a real one. The retry asks Strike again, so a
            // fault with times 3 costs three rounds before the call runs.
            if (error == EINTR) continue;
            return {0, error, name};
        }
        const ssize_t moved = run(allowed);
        if (moved >= 0) return {static_cast<std::size_t>(moved), 0};
        if (errno != EINTR) return {0, errno, name};
    }
}

// The same for a call that gives back only success or failure.
template <typename Syscall> Status Call0(Call call, const char* name, Syscall run) {
    // The count of 0 is a dummy the lambda ignores, and a return of 0 becomes success. Use this
    // only for calls whose positive results carry no meaning, as they are dropped.
    return Transfer(call, name, 0, [&](std::size_t) { return run(); }).AsStatus();
}

} // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep nothing.
    if (this != &other) {
        (void)Close();
        fd_ = other.Release();
    }
    return *this;
}

// Gives up ownership without closing: the caller must close the returned number, and this object
// holds -1.
int FileDescriptor::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

Status FileDescriptor::Close() {
    if (fd_ < 0) return {};
    // The number is given up before close runs, so even a failed close is not tried twice; by then
    // the number could belong to another file. A second Close finds -1 and succeeds.
    const int fd = Release();
    // After EINTR the descriptor is gone all the same on Linux.
    if (::close(fd) != 0 && errno != EINTR) return {errno, "close"};
    return {};
}

Result<FileDescriptor> OpenAt(int dirFd, const char* path, int flags, mode_t mode) {
    for (;;) {
        if (const int error = Strike(Call::open); error != 0) {
            if (error == EINTR) continue;
            return {FileDescriptor(), error, "open"};
        }
        // O_CLOEXEC is added for every caller, so no descriptor opened here passes into a program
        // started by exec.
        const int fd = ::openat(dirFd, path, flags | O_CLOEXEC, mode);
        if (fd >= 0) return {FileDescriptor(fd), 0};
        if (errno != EINTR) return {FileDescriptor(), errno, "open"};
    }
}

Result<FileDescriptor> Open(const char* path, int flags, mode_t mode) {
    return OpenAt(AT_FDCWD, path, flags, mode);
}

// One read, which may bring fewer bytes than asked; success with 0 for a nonzero count means end
// of file.
Result<std::size_t> Read(int fd, void* buffer, std::size_t count) {
    return Transfer(Call::read, "read", count,
                    [&](std::size_t n) { return ::read(fd, buffer, n); });
}

Result<std::size_t> GetDents(int fd, void* buffer, std::size_t count) {
    return Transfer(Call::getdents, "getdents64", count,
                    [&](std::size_t n) { return ::getdents64(fd, buffer, n); });
}

Result<std::size_t> PRead(int fd, void* buffer, std::size_t count, std::uint64_t offset) {
    return Transfer(Call::pread, "pread", count, [&](std::size_t n) {
        return ::pread(fd, buffer, n, static_cast<off_t>(offset));
    });
}

// Repeats PRead until `count` bytes are in or the file ends. A file with 60 bytes left and a count
// of 100 gives 60 and then 0, so the result is 60 with no error: callers must compare the value
// with what they asked for. On a failure the value still tells how many bytes arrived before it.
Result<std::size_t> PReadFull(int fd, void* buffer, std::size_t count, std::uint64_t offset) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const Result<std::size_t> got = PRead(fd, bytes + done, count - done, offset + done);
        if (!got.Ok()) return {done, got.error, got.call};
        if (got.value == 0) break;
        done += got.value;
    }
    return {done, 0};
}

Result<std::string> ReadFile(const char* path, std::size_t limit) {
    Result<FileDescriptor> opened = Open(path, O_RDONLY);
    if (!opened.Ok()) return {{}, opened.error, opened.call};
    // Read straight into the text: a buffer in this frame would put the
    // open, and the first call of anything below it, on fresh stack pages
    // (a page fault each) even where the file is missing.
    constexpr std::size_t CHUNK = 8192;
    std::string text;
    for (;;) {
        const std::size_t had = text.size();
        // Grows by a whole chunk to make room, then is cut back below to what the read delivered.
        // The data pointer is taken after the resize, which may have moved the text.
        text.resize(had + CHUNK);
        const Result<std::size_t> got = Read(opened.value.Get(), text.data() + had, CHUNK);
        if (!got.Ok()) return {{}, got.error, got.call};
        text.resize(had + got.value);
        // Only an empty read ends the loop, so short reads are harmless and the file's size need
        // not be known beforehand.
        if (got.value == 0) return {std::move(text), 0};
        // Checked after each chunk, so a text of exactly `limit` bytes passes. With a limit of
        // 10000, a 12000 byte file passes at 8192 and fails at 12000; what was read is discarded.
        if (text.size() > limit) return {{}, E2BIG, "read"};
    }
}

// Returns success only when every byte is written. After a failure part of the data may already be
// out, and the Status does not say how much.
Status WriteAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const Result<std::size_t> wrote =
            Transfer(Call::write, "write", size, [&](std::size_t n) { return ::write(fd, p, n); });
        // A non-blocking descriptor that is full: wait without a time limit until it takes more,
        // then try the same bytes again. The result of poll is not needed, since the next write
        // reports any lasting error.
        if (wrote.error == EAGAIN || wrote.error == EWOULDBLOCK) {
            pollfd waiting{fd, POLLOUT, 0};
            ::poll(&waiting, 1, -1);
            continue;
        }
        if (!wrote.Ok()) return wrote.AsStatus();
        // A write that moves nothing would repeat for ever, so it is made an error.
        if (wrote.value == 0) return {EIO, "write"};
        p += wrote.value;
        size -= wrote.value;
    }
    return {};
}

Status PWriteAll(int fd, const void* data, std::size_t size, std::uint64_t offset) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const Result<std::size_t> wrote =
            Transfer(Call::pwrite, "pwrite", size,
                     [&](std::size_t n) { return ::pwrite(fd, p, n, static_cast<off_t>(offset)); });
        if (!wrote.Ok()) return wrote.AsStatus();
        if (wrote.value == 0) return {EIO, "pwrite"};
        p += wrote.value;
        size -= wrote.value;
        // Moves on together with `p`, so that after a short write the rest lands right behind it.
        // Unlike WriteAll, there is no waiting on EAGAIN here; it is returned as a failure.
        offset += wrote.value;
    }
    return {};
}

// A call that fills in `T`: its value, or the failure.
template <typename T, typename Syscall> Result<T> Filled(Call call, const char* name, Syscall run) {
    Result<T> result;
    // The lambda writes straight into the result's value, so after a failure the value means
    // nothing and `error` has to be looked at first.
    const Status done = Call0(call, name, [&] { return run(result.value); });
    result.error = done.error;
    result.call = done.call;
    return result;
}

Result<struct stat> FStat(int fd) {
    return Filled<struct stat>(Call::fstat, "fstat",
                               [&](struct stat& st) { return ::fstat(fd, &st); });
}

// Shares Call::fstat with FStat, so a planned fault counts the calls of both.
Result<struct stat> FStatAt(int dirFd, const char* path, int flags) {
    return Filled<struct stat>(Call::fstat, "fstatat",
                               [&](struct stat& st) { return ::fstatat(dirFd, path, &st, flags); });
}

Result<struct stat> Stat(const char* path) {
    // Flags of 0 follow a symbolic link to its target; FStatAt leaves that choice to its caller.
    return Filled<struct stat>(Call::stat, "stat",
                               [&](struct stat& st) { return ::fstatat(AT_FDCWD, path, &st, 0); });
}

Result<struct statvfs> StatVfs(const char* path) {
    return Filled<struct statvfs>(Call::statvfs, "statvfs",
                                  [&](struct statvfs& st) { return ::statvfs(path, &st); });
}

Status FSync(int fd) {
    return Call0(Call::fsync, "fsync", [&] { return ::fsync(fd); });
}

Status FChmod(int fd, mode_t mode) {
    return Call0(Call::chmod, "fchmod", [&] { return ::fchmod(fd, mode); });
}

Status FChown(int fd, uid_t owner, gid_t group) {
    return Call0(Call::chown, "fchown", [&] { return ::fchown(fd, owner, group); });
}

Result<std::size_t> GetXattr(const char* path, const char* name, void* buffer, std::size_t size) {
    // A size of 0 asks only for the length of the value, and a buffer too small fails with ERANGE.
    // A planned limit therefore shows as ERANGE or a bare length, not as a shortened value.
    return Transfer(Call::getxattr, "getxattr", size,
                    [&](std::size_t n) { return ::getxattr(path, name, buffer, n); });
}

Result<std::size_t> FGetXattr(int fd, const char* name, void* buffer, std::size_t size) {
    return Transfer(Call::getxattr, "fgetxattr", size,
                    [&](std::size_t n) { return ::fgetxattr(fd, name, buffer, n); });
}

namespace {

// listmount(2) and statmount(2): their numbers are the same on every
// architecture that numbers system calls the common way; Debian's headers
// do not know them yet.
#if defined(__x86_64__) || defined(__aarch64__)
constexpr long SYS_STATMOUNT = 457;
constexpr long SYS_LISTMOUNT = 458;
constexpr long SYS_GETXATTRAT = 464;
#else
// A negative number marks a call as unavailable; the functions using it test for that and answer
// ENOSYS without entering the kernel.
constexpr long SYS_STATMOUNT = -1;
constexpr long SYS_LISTMOUNT = -1;
constexpr long SYS_GETXATTRAT = -1;
#endif

// struct xattr_args of getxattrat(2).
struct XattrArguments {
    std::uint64_t value;
    std::uint32_t size;
    std::uint32_t flags;
};

// struct mnt_id_req, its first version.
struct MountIdRequest {
    std::uint32_t size = sizeof(MountIdRequest);
    std::uint32_t spare = 0;
    std::uint64_t mountId = 0;
    // Its meaning depends on the call: ListMounts puts the last ID it has seen here, StatMount the
    // mask of wanted fields.
    std::uint64_t param = 0;
};
static_assert(sizeof(MountIdRequest) == 24);

constexpr std::uint64_t LIST_FROM_ROOT = ~std::uint64_t{0}; // LSMT_ROOT

// The fixed part of struct statmount, as far as it is read here; the
// strings follow it at `str`, each named by its offset there.
struct StatMountHead {
    std::uint32_t size, mntOpts;
    std::uint64_t mask;
    std::uint32_t sbDevMajor, sbDevMinor;
    std::uint64_t sbMagic;
    std::uint32_t sbFlags, fsType;
    std::uint64_t mntId, mntParentId;
    std::uint32_t mntIdOld, mntParentIdOld;
    std::uint64_t mntAttr, mntPropagation, mntPeerGroup, mntMaster, propagateFrom;
    std::uint32_t mntRoot, mntPoint;
    std::uint64_t mntNsId;
    std::uint32_t fsSubtype, sbSource;
    std::uint32_t optNum, optArray, optSecNum, optSecArray;
    // Pads the head to 512 bytes, where the strings begin: the fields above take 144, and 46 times
    // 8 is 368. A field added above must be taken out of this.
    std::uint64_t spare[46];
};
static_assert(sizeof(StatMountHead) == 512);

} // namespace

Status PopulateForWrite(void* at, std::size_t bytes) {
    constexpr std::uintptr_t PAGE = 4096;
    // The start is rounded up and the end down, so only pages wholly inside the range are touched.
    // For 0x3000 bytes at 0x1800 that is 0x2000 to 0x4000, two pages; a range without a whole page
    // succeeds and does nothing.
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(at) + PAGE - 1) & ~(PAGE - 1);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(at) + bytes) & ~(PAGE - 1);
    if (to <= from) return {};
    if (::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) != 0)
        return {errno, "madvise"};
    return {};
}

// Counts the processors this thread may run on, not those installed, and falls back to 1, so the
// result can serve as a divisor or a thread count.
int ProcessorsAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

Result<std::size_t> GetXattrAt(int dirFd, const char* path, const char* name, void* buffer,
                               std::size_t size) {
    // The same errno a kernel without the call gives, so callers need a single test for both
    // cases.
    if (SYS_GETXATTRAT < 0) return {0, ENOSYS, "getxattrat"};
    return Transfer(Call::getxattr, "getxattrat", size, [&](std::size_t n) -> ssize_t {
        XattrArguments arguments{reinterpret_cast<std::uintptr_t>(buffer),
                                 static_cast<std::uint32_t>(n), 0};
        return ::syscall(SYS_GETXATTRAT, dirFd, path, 0, name, &arguments, sizeof arguments);
    });
}

Result<std::vector<std::uint64_t>> ListMounts() {
    Result<std::vector<std::uint64_t>> result;
    if (SYS_LISTMOUNT < 0) return {{}, ENOSYS, "listmount"};
    std::uint64_t ids[256];
    MountIdRequest request;
    request.mountId = LIST_FROM_ROOT;
    for (;;) {
        const Result<std::size_t> got = Transfer(Call::mounts, "listmount", 0, [&](std::size_t) {
            return ::syscall(SYS_LISTMOUNT, &request, ids, std::size(ids), 0);
        });
        if (!got.Ok()) return {{}, got.error, got.call};
        result.value.insert(result.value.end(), ids, ids + got.value);
        // A page that is not full is the last. With 600 mounts the calls bring 256, 256 and 88;
        // with exactly 256 a second call brings none and ends the loop.
        if (got.value < std::size(ids)) break;
        request.param = ids[got.value - 1]; // the next page starts after it
    }
    std::sort(result.value.begin(), result.value.end());
    return result;
}

Result<std::uint64_t> MountIdOf(const char* path) {
    constexpr unsigned STATX_MNT_ID_UNIQUE = 0x4000;
    struct statx st;
    const Result<std::size_t> done = Transfer(Call::mounts, "statx", 0, [&](std::size_t) {
        // AT_NO_AUTOMOUNT keeps the question from mounting something at the path itself.
        return ::statx(AT_FDCWD, path, AT_NO_AUTOMOUNT, STATX_MNT_ID_UNIQUE, &st);
    });
    if (!done.Ok()) return {{}, done.error, done.call};
    // An older kernel answers with its short, reusable mount ID instead.
    if ((st.stx_mask & STATX_MNT_ID_UNIQUE) == 0) return {{}, ENOSYS, "statx"};
    return {st.stx_mnt_id};
}

Result<MountStatus> StatMount(std::uint64_t id, std::uint64_t mask) {
    if (SYS_STATMOUNT < 0) return {{}, ENOSYS, "statmount"};
    // Room for the head and the strings of an ordinary mount; a mount whose
    // strings do not fit (EOVERFLOW) is asked again with room enough. The
    // kernel writes what is read of it, so it is not cleared first.
    std::size_t bytes = 8 * 1024;
    std::unique_ptr<std::uint64_t[]> room;
    MountIdRequest request;
    request.mountId = id;
    request.param = mask;
    for (;;) {
        // Made of 64-bit words so that the head read from it below is properly aligned.
        room = std::make_unique_for_overwrite<std::uint64_t[]>(bytes / sizeof(std::uint64_t));
        const Result<std::size_t> got = Transfer(Call::mounts, "statmount", 0, [&](std::size_t) {
            return ::syscall(SYS_STATMOUNT, &request, room.get(), bytes, 0);
        });
        // Sizes go from 8 KiB through 32, 128 and 512 KiB to 2 MiB; if even that overflows, the
        // error is returned.
        if (got.error == EOVERFLOW && bytes < (std::size_t{1} << 20)) {
            bytes *= 4;
            continue;
        }
        if (!got.Ok()) return {{}, got.error, got.call};
        break;
    }
    const auto* head = reinterpret_cast<const StatMountHead*>(room.get());
    const char* strings = reinterpret_cast<const char*>(room.get()) + sizeof(StatMountHead);
    // The size the kernel reports covers head and strings; the smaller of it and the buffer bounds
    // every string read below.
    const std::size_t filled = std::min<std::size_t>(head->size, bytes);
    const std::size_t stringBytes =
        filled > sizeof(StatMountHead) ? filled - sizeof(StatMountHead) : 0;
    // Gives an empty string if the kernel did not supply the field or its offset lies past the
    // strings. The search for the end stops at the filled bytes, so a missing terminator cannot
    // lead it further.
    auto text = [&](std::uint64_t bit, std::uint32_t at) -> std::string {
        if ((head->mask & bit) == 0 || at >= stringBytes) return {};
        return std::string(strings + at, ::strnlen(strings + at, stringBytes - at));
    };
    Result<MountStatus> result;
    MountStatus& m = result.value;
    // Handed on so that callers can tell a field that is empty from one that was not supplied.
    m.mask = head->mask;
    if (head->mask & STATMOUNT_SB_BASIC) {
        m.magic = head->sbMagic;
        m.deviceMajor = head->sbDevMajor;
        m.deviceMinor = head->sbDevMinor;
    }
    m.root = text(STATMOUNT_MNT_ROOT, head->mntRoot);
    m.mountPoint = text(STATMOUNT_MNT_POINT, head->mntPoint);
    m.fsType = text(STATMOUNT_FS_TYPE, head->fsType);
    m.fsSubtype = text(STATMOUNT_FS_SUBTYPE, head->fsSubtype);
    m.source = text(STATMOUNT_SB_SOURCE, head->sbSource);
    return result;
}

Result<std::string> WorkingDirectory() {
    // Most paths fit in far less than PATH_MAX: a small buffer to begin
    // with is less memory to clear and touch at every start.
    std::string buffer(256, '\0');
    for (;;) {
        std::size_t room = buffer.size();
        // `room` only satisfies Strike; a planned limit changes nothing here, and a planned EINTR
        // is returned instead of retried.
        if (const int error = Strike(Call::path, room); error != 0) return {{}, error, "getcwd"};
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            // Cuts the buffer to the path, as getcwd ends it with a zero byte and leaves the rest.
            buffer.resize(std::strlen(buffer.c_str()));
            return {std::move(buffer), 0};
        }
        if (errno != ERANGE || buffer.size() > (std::size_t{1} << 20)) return {{}, errno, "getcwd"};
        buffer.resize(buffer.size() * 2);
    }
}

Result<std::string> ReadLink(const char* path) {
    std::string buffer(256, '\0');
    for (;;) {
        const Result<std::size_t> got =
            Transfer(Call::path, "readlink", buffer.size(),
                     [&](std::size_t n) { return ::readlink(path, buffer.data(), n); });
        if (!got.Ok()) return {{}, got.error, got.call};
        // readlink cuts a long target without an error, so a full buffer may hold only part of it.
        // A target of exactly 256 bytes fills the first buffer and is accepted on the second try,
        // with 1024.
        if (got.value < buffer.size()) {
            buffer.resize(got.value);
            return {std::move(buffer), 0};
        }
        if (buffer.size() >= (std::size_t{1} << 20)) return {{}, ENAMETOOLONG, "readlink"};
        buffer.resize(buffer.size() * 4);
    }
}

Result<std::string> RealPath(const char* path) {
    std::size_t none = 0;
    if (const int error = Strike(Call::path, none); error != 0) return {{}, error, "realpath"};
    // With a null buffer realpath allocates the result itself, so it is copied and then freed
    // here.
    char* resolved = ::realpath(path, nullptr);
    if (resolved == nullptr) return {{}, errno, "realpath"};
    Result<std::string> result{resolved, 0};
    std::free(resolved);
    return result;
}

Status Rename(const char* from, const char* to) {
    return Call0(Call::rename, "rename", [&] { return ::rename(from, to); });
}

Status Access(const char* path, int mode) {
    // AT_EACCESS checks with the effective user and group, which plain access would not. Planned
    // faults for Call::stat strike this as well as Stat.
    return Call0(Call::stat, "faccessat",
                 [&] { return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS); });
}

Status Unlink(const char* path) {
    return Call0(Call::unlink, "unlink", [&] { return ::unlink(path); });
}

Status MakeDirectory(const char* path, mode_t mode) {
    return Call0(Call::mkdir, "mkdir", [&] { return ::mkdir(path, mode); });
}

uid_t EffectiveUserId() {
    return ::geteuid();
}

bool IsTerminal(int fd) {
    return ::isatty(fd) == 1;
}

Result<termios> GetTerminalMode(int fd) {
    return Filled<termios>(Call::terminal, "tcgetattr",
                           [&](termios& mode) { return ::tcgetattr(fd, &mode); });
}

Status SetTerminalMode(int fd, const termios& mode) {
    // TCSANOW applies the mode at once, without waiting for pending output or dropping typed
    // input.
    return Call0(Call::terminal, "tcsetattr", [&] { return ::tcsetattr(fd, TCSANOW, &mode); });
}

Result<winsize> WindowSize(int fd) {
    return Filled<winsize>(Call::terminal, "ioctl",
                           [&](winsize& size) { return ::ioctl(fd, TIOCGWINSZ, &size); });
}

// Not repeated after EINTR, so a signal ends the wait and the caller sees it; a retry would start
// the timeout over. A value of 0 means the time ran out.
Result<int> Poll(pollfd* fds, nfds_t count, int timeoutMs) {
    std::size_t none = 0;
    if (const int error = Strike(Call::poll, none); error != 0) return {0, error, "poll"};
    const int ready = ::poll(fds, count, timeoutMs);
    if (ready < 0) return {0, errno, "poll"};
    return {ready, 0};
}

// Takes over the descriptor. It is released only once the stream exists, so on a failure
// `descriptor` still owns it and on success it is not closed twice.
Result<std::FILE*> OpenStream(FileDescriptor descriptor, const char* mode) {
    std::FILE* stream = ::fdopen(descriptor.Get(), mode);
    if (stream == nullptr) return {nullptr, errno, "fdopen"};
    (void)descriptor.Release(); // the stream closes it now
    return {stream, 0};
}

Status SetSignalAction(int sig, const struct sigaction& action, struct sigaction* previous) {
    if (::sigaction(sig, &action, previous) != 0) return {errno, "sigaction"};
    return {};
}

Result<struct sigaction> SignalAction(int sig) {
    Result<struct sigaction> result;
    // A null new action only queries; the handler in place stays as it is.
    if (::sigaction(sig, nullptr, &result.value) != 0) return {{}, errno, "sigaction"};
    return result;
}

void UnblockSignal(int sig) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// Returns the mask that was in force, to be given to RestoreSignalMask. Pairs may nest, as each
// restores what it found.
sigset_t BlockAllSignals() {
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    return previous;
}

// Replaces the whole mask instead of adding to it; signals held back meanwhile are delivered once
// it lets them through.
void RestoreSignalMask(const sigset_t& mask) {
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
}

void RaiseSignal(int sig) {
    ::raise(sig);
}

pid_t ProcessId() {
    return ::getpid();
}

// Skips exit handlers and the flushing of streams, so buffered output that matters must be flushed
// before.
void ExitNow(int code) {
    ::_exit(code);
}

void AddFault(const Fault& fault) {
    // A fault beyond the four slots is dropped without notice.
    if (plannedCount >= FAULT_SLOTS) return;
    planned[plannedCount] = fault;
    // Needed because ClearFaults resets only the number of slots in use and leaves old counts
    // behind.
    seen[plannedCount] = 0;
    ++plannedCount;
}

void ClearFaults() {
    plannedCount = 0;
}

FaultScope::FaultScope(std::initializer_list<Fault> faults) {
    // Replaces any earlier plan, so scopes do not add up: an inner one discards the faults of the
    // outer.
    ClearFaults();
    for (const Fault& fault : faults) AddFault(fault);
}

} // namespace luma::sys
