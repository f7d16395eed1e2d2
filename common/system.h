// The one place where the programs call the host's file system: an owning
// descriptor and thin wrappers that hand back the errno instead of setting a
// global, and a fault seam through which tests make a chosen call fail.
//
//     auto opened = sys::Open(path, O_RDONLY);
//     if (!opened.Ok()) return DosOpenError(opened.error, false);
//     auto got = sys::PReadFull(opened.value.Get(), buffer, size, offset);
//
// Every wrapper retries EINTR itself; none of them ever throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace luma::sys {

// The outcome of a call that gives nothing back: 0, or the errno of the failure.
struct Status {
    int error = 0;
    bool Ok() const { return error == 0; }
};

// A value, or the errno of the failure (the value is then its default).
template <typename T> struct Result {
    T value{};
    int error = 0;
    bool Ok() const { return error == 0; }
};

// Owns one open descriptor and closes it when it goes. Move only.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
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
// getxattr(2) of `path` into buffer (size 0 only asks whether it is there):
// the attribute's length.
Result<std::size_t> GetXattr(const char* path, const char* name, void* buffer, std::size_t size);
// fgetxattr(2), the same on an open descriptor.
Result<std::size_t> FGetXattr(int fd, const char* name, void* buffer, std::size_t size);

// Maps in the pages of [at, at + bytes) for writing (madvise
// MADV_POPULATE_WRITE, Linux 5.14 on), without changing what they hold; only
// whole pages inside the range are touched. Spares a later writer the page
// faults; a kernel without it simply leaves them to come.
Status PopulateForWrite(void* at, std::size_t bytes);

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
    mounts // listmount, statmount and the statx of MountIdOf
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
