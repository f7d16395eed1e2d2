#include "console/file_channel.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "common/dos_error.h"

namespace luma::console {

DosError FileChannel::Open(const std::string& path) {
    if (IsOpen()) (void)Close();
    // Appended to when it exists, created when not, never emptied. A link
    // in the last place is not followed (it could lead anywhere, or create
    // its target), and the open never waits (a FIFO without a reader would
    // block forever).
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    sys::Result<sys::FileDescriptor> opened = sys::Open(path.c_str(), flags, 0666);
    if (!opened.Ok()) {
        if (opened.error == ELOOP) return DosError::accessDenied; // the name is a link
        return DosOpenError(opened.error, false);
    }
    // Only a regular file takes the listing: a FIFO, socket or device is
    // closed again untouched.
    const sys::Result<struct stat> status = sys::FStat(opened.value.Get());
    if (!status.Ok() || !S_ISREG(status.value.st_mode)) return DosError::accessDenied;
    // Where DOS would refuse, root's power to write anyway is not used: a
    // file its owner may not write is read-only; one with other names, or
    // of another owner, is not this user's listing to append to.
    const struct stat& file = status.value;
    if ((file.st_mode & S_IWUSR) == 0 || file.st_nlink > 1 || file.st_uid != sys::EffectiveUserId())
        return DosError::accessDenied;
    file_ = std::move(opened.value);
    failure_ = {};
    buffer_.clear();
    return DosError::none;
}

bool FileChannel::Flush() {
    if (!IsOpen() || Failed()) {
        buffer_.clear();
        return !Failed();
    }
    // Full disk, size limit, I/O error: nothing more goes out.
    failure_ = sys::WriteAll(file_.Get(), buffer_.data(), buffer_.size());
    buffer_.clear();
    return !Failed();
}

bool FileChannel::Close() {
    if (!IsOpen()) return !Failed();
    (void)Flush();
    const sys::Status closed = file_.Close();
    if (!Failed()) failure_ = closed;
    return !Failed();
}

} // namespace luma::console
