#include "console/file_channel.h"

#include <fcntl.h>

#include "common/dos_error.h"

namespace luma::console {

int FileChannel::Open(const std::string& path, bool append) {
    if (IsOpen()) Close();
    const int flags = O_WRONLY | (append ? O_APPEND : O_CREAT | O_TRUNC);
    sys::Result<sys::FileDescriptor> opened = sys::Open(path.c_str(), flags, 0666);
    if (!opened.Ok()) return DosOpenError(opened.error, append);
    file_ = std::move(opened.value);
    failed_ = false;
    buffer_.clear();
    return 0;
}

bool FileChannel::Flush() {
    if (!IsOpen() || failed_) {
        buffer_.clear();
        return !failed_;
    }
    // Full disk, size limit, I/O error: nothing more goes out.
    if (!sys::WriteAll(file_.Get(), buffer_.data(), buffer_.size()).Ok()) failed_ = true;
    buffer_.clear();
    return !failed_;
}

bool FileChannel::Close() {
    if (!IsOpen()) return !failed_;
    const bool flushed = Flush();
    return file_.Close().Ok() && flushed;
}

} // namespace luma::console
