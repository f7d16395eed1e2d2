#include "dos/host_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace luma::dos {

std::optional<std::string> ReadHostFile(const char* path, std::size_t limit) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 || static_cast<std::size_t>(got) > limit - text.size()) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

std::optional<std::uint64_t> ReadHostNumber(const char* path) {
    const auto text = ReadHostFile(path);
    if (!text) return std::nullopt;
    std::size_t i = text->find_first_not_of(" \t\n");
    if (i == std::string::npos || (*text)[i] < '0' || (*text)[i] > '9') return std::nullopt;
    std::uint64_t value = 0;
    for (; i < text->size() && (*text)[i] >= '0' && (*text)[i] <= '9'; ++i)
        value = value * 10 + static_cast<std::uint64_t>((*text)[i] - '0');
    return value;
}

} // namespace luma::dos
