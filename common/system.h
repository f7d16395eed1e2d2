// The one door of the programs to the host: the file system, the terminal
// and the signals go through here and nowhere else (the build checks the
// object files for it). An owning descriptor and thin wrappers that hand
// back the errno, and the name of the call that failed, instead of setting a
// global, and a fault seam through which tests make a chosen call fail.
//
//     auto opened = sys::Open(path, O_RDONLY);
//     if (!opened.Ok()) return DosOpenError(opened.error, false);
//     auto got = sys::PReadFull(opened.value.Get(), buffer, size, offset);
//
// Every wrapper retries EINTR itself (but Poll, whose caller wants to see
// the signal); none of them ever throws.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <termios.h>
#include <vector>

namespace luma::sys {

// The outcome of a call that gives nothing back: 0, or the errno of the
// failure and the name of the system call that failed ("open", "statvfs").
struct [[nodiscard]] Status {
    int error = 0;
    const char* call = nullptr;
    bool Ok() const { return error == 0; }
};

// A value, or the errno of the failure and the failed call's name (the value
// is then its default).
template <typename T> struct [[nodiscard]] Result {
    T value{};
    int error = 0;
    const char* call = nullptr;
    bool Ok() const { return error == 0; }
    Status AsStatus() const { return {error, call}; }
};

// Owns one open descriptor and closes it when it goes. Move only.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { (void)Close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Gives up ownership (to fdopendir, say): the caller closes it.
    int Release();
    // Closes now; the errno of a failed close. Closing nothing is fine.
    Status Close();

  private:
    int fd_ = -1;
};

// openat(2), always with O_CLOEXEC added.
Result<FileDescriptor> OpenAt(int dirFd, const char* path, int flags, mode_t mode = 0);
// open(2) relative to the working directory, always with O_CLOEXEC added.
Result<FileDescriptor> Open(const char* path, int flags, mode_t mode = 0);

// One read(2): the bytes read, 0 at the end of the file.
Result<std::size_t> Read(int fd, void* buffer, std::size_t count);
// One pread(2) at `offset`: the bytes read, 0 at the end of the file.
Result<std::size_t> PRead(int fd, void* buffer, std::size_t count, std::uint64_t offset);
// preads until `count` bytes are in or the file ends: the bytes read (fewer
// than count only at the end of the file).
Result<std::size_t> PReadFull(int fd, void* buffer, std::size_t count, std::uint64_t offset);
// The whole file at `path`; E2BIG when it holds more than `limit` bytes.
Result<std::string> ReadFile(const char* path, std::size_t limit = static_cast<std::size_t>(-1));

// Writes all `size` bytes, resuming after short writes and waiting while a
// non-blocking descriptor is full. A write that takes nothing fails with EIO;
// what came before a failure has gone out. Async-signal-safe.
Status WriteAll(int fd, const void* data, std::size_t size);
// pwrite(2)s all `size` bytes at `offset`, resuming after short writes.
Status PWriteAll(int fd, const void* data, std::size_t size, std::uint64_t offset);

// fstat(2).
Result<struct stat> FStat(int fd);
// The next directory entries of fd (struct dirent64 records) into buffer;
// 0 at the end.
Result<std::size_t> GetDents(int fd, void* buffer, std::size_t count);
// fstatat(2) (flags: 0 follows links, AT_SYMLINK_NOFOLLOW does not).
Result<struct stat> FStatAt(int dirFd, const char* path, int flags);
// fsync(2).
Status FSync(int fd);
// fchmod(2).
Status FChmod(int fd, mode_t mode);
// fchown(2).
Status FChown(int fd, uid_t owner, gid_t group);
// getxattr(2) of `path` into buffer (size 0 only asks whether it is there):
// the attribute's length.
Result<std::size_t> GetXattr(const char* path, const char* name, void* buffer, std::size_t size);
// fgetxattr(2), the same on an open descriptor.
Result<std::size_t> FGetXattr(int fd, const char* name, void* buffer, std::size_t size);
// getxattrat(2) (Linux 6.13 on), the same for `path` relative to dirFd,
// links followed: no walk of the directory's own path. ENOSYS where the
// kernel or this build has no such call.
Result<std::size_t> GetXattrAt(int dirFd, const char* path, const char* name, void* buffer,
                               std::size_t size);

// Maps in the pages of [at, at + bytes) for writing (madvise
// MADV_POPULATE_WRITE, Linux 5.14 on), without changing what they hold; only
// whole pages inside the range are touched. Spares a later writer the page
// faults; a kernel without it simply leaves them to come.
Status PopulateForWrite(void* at, std::size_t bytes);

// The processors this process may run on (sched_getaffinity), at least 1.
int ProcessorsAvailable();

// The unique IDs of every mount in the process's mount namespace, in
// ascending order (listmount(2), Linux 6.8 on); ENOSYS where the kernel or
// this build has no such call.
Result<std::vector<std::uint64_t>> ListMounts();

// What statmount(2) tells of one mount. `mask` holds the STATMOUNT_ bits of
// the parts the kernel filled in; the others are left empty.
struct MountStatus {
    std::uint64_t mask = 0;
    std::uint64_t magic = 0; // the file system's ..._SUPER_MAGIC
    std::uint32_t deviceMajor = 0, deviceMinor = 0;
    std::string root;       // the mounted part of the file system
    std::string mountPoint; // relative to the process's root, not escaped
    std::string fsType, fsSubtype, source;
};
inline constexpr std::uint64_t STATMOUNT_SB_BASIC = 0x1;
inline constexpr std::uint64_t STATMOUNT_MNT_ROOT = 0x8;
inline constexpr std::uint64_t STATMOUNT_MNT_POINT = 0x10;
inline constexpr std::uint64_t STATMOUNT_FS_TYPE = 0x20;
inline constexpr std::uint64_t STATMOUNT_FS_SUBTYPE = 0x100;
inline constexpr std::uint64_t STATMOUNT_SB_SOURCE = 0x200;
// statmount(2) of mount `id`, asking for the parts in `mask`.
Result<MountStatus> StatMount(std::uint64_t id, std::uint64_t mask);

// The unique ID of the mount that holds `path`, links followed: the ID
// listmount and statmount take (statx STATX_MNT_ID_UNIQUE, Linux 6.8 on);
// ENOSYS where the kernel cannot tell it.
Result<std::uint64_t> MountIdOf(const char* path);

// --- paths ------------------------------------------------------------------

// stat(2) of `path`, links followed (fstatat relative to the working directory).
Result<struct stat> Stat(const char* path);
// faccessat(2) with AT_EACCESS: whether this process may use `path` in
// `mode` (W_OK, ...), as its effective user.
Status Access(const char* path, int mode);
// statvfs(2): the figures of the file system that holds `path`.
Result<struct statvfs> StatVfs(const char* path);
// rename(2): `to` is replaced in one step (both in one file system).
Status Rename(const char* from, const char* to);
// unlink(2).
Status Unlink(const char* path);
// mkdir(2) (the umask applies to `mode`).
Status MakeDirectory(const char* path, mode_t mode);
// The effective user of the process (geteuid(2), which cannot fail).
uid_t EffectiveUserId();

// The working directory (getcwd(3), however long it is). A directory that
// was removed has none (ENOENT).
Result<std::string> WorkingDirectory();
// The target of the symbolic link `path` (readlink(2)), as long as it is.
Result<std::string> ReadLink(const char* path);
// The absolute path of `path` with every link and "." or ".." resolved
// (realpath(3)).
Result<std::string> RealPath(const char* path);

// --- terminals --------------------------------------------------------------

// Whether fd is a terminal (isatty(3)).
bool IsTerminal(int fd);
// tcgetattr(3).
Result<termios> GetTerminalMode(int fd);
// tcsetattr(3), at once (TCSANOW). Async-signal-safe.
Status SetTerminalMode(int fd, const termios& mode);
// The terminal's size in cells (ioctl TIOCGWINSZ).
Result<winsize> WindowSize(int fd);
// One poll(2). EINTR comes back as the error: a signal that arrived while
// waiting is the caller's to act on.
Result<int> Poll(pollfd* fds, nfds_t count, int timeoutMs);
// A stdio stream over an open descriptor (fdopen(3)); the stream then owns
// the descriptor (std::fclose closes both).
Result<std::FILE*> OpenStream(FileDescriptor descriptor, const char* mode);

// --- signals and the end of the process --------------------------------------

// sigaction(2) for `sig`; `previous`, when given, receives the action that
// was in force. Async-signal-safe.
Status SetSignalAction(int sig, const struct sigaction& action,
                       struct sigaction* previous = nullptr);
// The action in force for `sig`.
Result<struct sigaction> SignalAction(int sig);
// Lets `sig` through where it is blocked (sigprocmask), as a handler must
// before it raises its own signal again. Async-signal-safe.
void UnblockSignal(int sig);
// Blocks every signal in the calling thread (so that a thread started now
// starts with all of them blocked and the handlers run only on the main
// thread): the mask that was in force, for RestoreSignalMask.
sigset_t BlockAllSignals();
void RestoreSignalMask(const sigset_t& mask);
// raise(3). Async-signal-safe.
void RaiseSignal(int sig);
// The process's own ID (getpid). Async-signal-safe.
pid_t ProcessId();
// Ends the process at once with `code`, running no exit handlers (_exit).
// Async-signal-safe.
[[noreturn]] void ExitNow(int code);

// --- the fault seam (tests) ----------------------------------------------

// The calls a fault can strike.
enum class Call : std::uint8_t {
    open,
    read,
    pread,
    write,
    pwrite,
    fstat,
    fsync,
    getxattr,
    getdents,
    mounts,  // listmount, statmount and the statx of MountIdOf
    stat,    // Stat and Access of a path
    statvfs, // StatVfs
    rename,
    unlink,
    mkdir,
    chmod,
    chown,
    path,     // WorkingDirectory, ReadLink, RealPath
    terminal, // GetTerminalMode, SetTerminalMode, WindowSize
    poll
};

// One planned failure: after `skip` calls of `call` have gone through, the
// next `times` calls fail with `error` (EINTR, ENOSPC, ...), or, with error
// 0, move at most `limit` bytes (a short read or write).
struct Fault {
    Call call = Call::read;
    int skip = 0;
    int error = 0;
    std::size_t limit = 0;
    int times = 1;
};

// Plans faults for the calls from now on (at most four at a time), until
// ClearFaults. Tests only; the programs never plan one.
void AddFault(const Fault& fault);
void ClearFaults();

// The faults of one test, cleared when it ends.
class FaultScope {
  public:
    FaultScope(std::initializer_list<Fault> faults);
    ~FaultScope() { ClearFaults(); }
    FaultScope(const FaultScope&) = delete;
    FaultScope& operator=(const FaultScope&) = delete;
};

} // namespace luma::sys
