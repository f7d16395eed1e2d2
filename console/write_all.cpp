/*
 * Loops over write until the whole buffer is out, stepping past what each call took.
 */
#include "console/write_all.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace luma::console {

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n > 0) {
            p += n;
            size -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Sleeps without a timeout instead of spinning; poll's result can be ignored, as the
            // next write reports any error.
            pollfd waiting{fd, POLLOUT, 0};
            ::poll(&waiting, 1, -1);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace luma::console
