#include "common/system.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace luma::sys {
namespace {

// The planned faults. Plain globals with no locking: tests plan them before
// the calls they strike, and a signal handler only reads them.
constexpr int FAULT_SLOTS = 4;
Fault planned[FAULT_SLOTS];
int seen[FAULT_SLOTS];
int plannedCount = 0;

// Whether a planned fault strikes this call of `call`: the errno to fail
// with, or 0 (then `count` may have been cut to a short transfer).
int Strike(Call call, std::size_t& count) {
    for (int i = 0; i < plannedCount; ++i) {
        Fault& fault = planned[i];
        if (fault.call != call || fault.times == 0) continue;
        if (seen[i]++ < fault.skip) continue;
        --fault.times;
        if (fault.error != 0) return fault.error;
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
// after EINTR, unless a planned fault strikes it first.
template <typename Syscall>
Result<std::size_t> Transfer(Call call, std::size_t count, Syscall run) {
    for (;;) {
        std::size_t allowed = count;
        if (const int error = Strike(call, allowed); error != 0) {
            if (error == EINTR) continue;
            return {0, error};
        }
        const ssize_t moved = run(allowed);
        if (moved >= 0) return {static_cast<std::size_t>(moved), 0};
        if (errno != EINTR) return {0, errno};
    }
}

} // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.Release();
    }
    return *this;
}

int FileDescriptor::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

Status FileDescriptor::Close() {
    if (fd_ < 0) return {};
    const int fd = Release();
    // After EINTR the descriptor is gone all the same on Linux.
    if (::close(fd) != 0 && errno != EINTR) return {errno};
    return {};
}

Result<FileDescriptor> OpenAt(int dirFd, const char* path, int flags, mode_t mode) {
    for (;;) {
        if (const int error = Strike(Call::open); error != 0) {
            if (error == EINTR) continue;
            return {FileDescriptor(), error};
        }
        const int fd = ::openat(dirFd, path, flags | O_CLOEXEC, mode);
        if (fd >= 0) return {FileDescriptor(fd), 0};
        if (errno != EINTR) return {FileDescriptor(), errno};
    }
}

Result<FileDescriptor> Open(const char* path, int flags, mode_t mode) {
    return OpenAt(AT_FDCWD, path, flags, mode);
}

Result<std::size_t> Read(int fd, void* buffer, std::size_t count) {
    return Transfer(Call::read, count, [&](std::size_t n) { return ::read(fd, buffer, n); });
}

Result<std::size_t> GetDents(int fd, void* buffer, std::size_t count) {
    return Transfer(Call::getdents, count,
                    [&](std::size_t n) { return ::getdents64(fd, buffer, n); });
}

Result<std::size_t> PRead(int fd, void* buffer, std::size_t count, std::uint64_t offset) {
    return Transfer(Call::pread, count, [&](std::size_t n) {
        return ::pread(fd, buffer, n, static_cast<off_t>(offset));
    });
}

Result<std::size_t> PReadFull(int fd, void* buffer, std::size_t count, std::uint64_t offset) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const Result<std::size_t> got = PRead(fd, bytes + done, count - done, offset + done);
        if (!got.Ok()) return {done, got.error};
        if (got.value == 0) break;
        done += got.value;
    }
    return {done, 0};
}

Result<std::string> ReadFile(const char* path, std::size_t limit) {
    Result<FileDescriptor> opened = Open(path, O_RDONLY);
    if (!opened.Ok()) return {{}, opened.error};
    std::string text;
    char buffer[8192];
    for (;;) {
        const Result<std::size_t> got = Read(opened.value.Get(), buffer, sizeof buffer);
        if (!got.Ok()) return {{}, got.error};
        if (got.value == 0) return {std::move(text), 0};
        if (got.value > limit - text.size()) return {{}, E2BIG};
        text.append(buffer, got.value);
    }
}

Status WriteAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const Result<std::size_t> wrote =
            Transfer(Call::write, size, [&](std::size_t n) { return ::write(fd, p, n); });
        if (wrote.error == EAGAIN || wrote.error == EWOULDBLOCK) {
            pollfd waiting{fd, POLLOUT, 0};
            ::poll(&waiting, 1, -1);
            continue;
        }
        if (!wrote.Ok()) return {wrote.error};
        if (wrote.value == 0) return {EIO};
        p += wrote.value;
        size -= wrote.value;
    }
    return {};
}

Status PWriteAll(int fd, const void* data, std::size_t size, std::uint64_t offset) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const Result<std::size_t> wrote = Transfer(Call::pwrite, size, [&](std::size_t n) {
            return ::pwrite(fd, p, n, static_cast<off_t>(offset));
        });
        if (!wrote.Ok()) return {wrote.error};
        if (wrote.value == 0) return {EIO};
        p += wrote.value;
        size -= wrote.value;
        offset += wrote.value;
    }
    return {};
}

Result<struct stat> FStat(int fd) {
    Result<struct stat> result;
    const Result<std::size_t> done =
        Transfer(Call::fstat, 0, [&](std::size_t) { return ::fstat(fd, &result.value); });
    result.error = done.error;
    return result;
}

Result<struct stat> FStatAt(int dirFd, const char* path, int flags) {
    Result<struct stat> result;
    const Result<std::size_t> done = Transfer(
        Call::fstat, 0, [&](std::size_t) { return ::fstatat(dirFd, path, &result.value, flags); });
    result.error = done.error;
    return result;
}

Status FSync(int fd) {
    return {Transfer(Call::fsync, 0, [&](std::size_t) { return ::fsync(fd); }).error};
}

Result<std::size_t> GetXattr(const char* path, const char* name, void* buffer, std::size_t size) {
    return Transfer(Call::getxattr, size,
                    [&](std::size_t n) { return ::getxattr(path, name, buffer, n); });
}

Result<std::size_t> FGetXattr(int fd, const char* name, void* buffer, std::size_t size) {
    return Transfer(Call::getxattr, size,
                    [&](std::size_t n) { return ::fgetxattr(fd, name, buffer, n); });
}

void AddFault(const Fault& fault) {
    if (plannedCount >= FAULT_SLOTS) return;
    planned[plannedCount] = fault;
    seen[plannedCount] = 0;
    ++plannedCount;
}

void ClearFaults() {
    plannedCount = 0;
}

FaultScope::FaultScope(std::initializer_list<Fault> faults) {
    ClearFaults();
    for (const Fault& fault : faults) AddFault(fault);
}

} // namespace luma::sys
