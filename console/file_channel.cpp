#include "console/file_channel.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "console/runtime_error.h"
#include "console/write_all.h"

namespace luma::console {

FileChannel::~FileChannel() {
    if (fd_ >= 0) ::close(fd_);
}

int FileChannel::Open(const std::string& path, bool append) {
    if (fd_ >= 0) Close();
    int flags = O_WRONLY | O_CLOEXEC | (append ? O_APPEND : O_CREAT | O_TRUNC);
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return OpenErrorCode(errno, append);
    fd_ = fd;
    failed_ = false;
    buffer_.clear();
    return 0;
}

bool FileChannel::Flush() {
    if (fd_ < 0 || failed_) {
        buffer_.clear();
        return !failed_;
    }
    // Full disk, size limit, I/O error: nothing more goes out.
    if (!WriteAll(fd_, buffer_.data(), buffer_.size())) failed_ = true;
    buffer_.clear();
    return !failed_;
}

bool FileChannel::Close() {
    if (fd_ < 0) return !failed_;
    bool ok = Flush();
    if (::close(fd_) != 0 && errno != EINTR) ok = false;
    fd_ = -1;
    return ok;
}

} // namespace luma::console
