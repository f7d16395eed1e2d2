/*
 * Reads host files whole and parses a leading number from that text, with a failed read passed on
 * as nullopt.
 */
#include "dos/host_file.h"

#include "common/system.h"

namespace luma::dos {

std::optional<std::string> ReadHostFile(const char* path, std::size_t limit) {
    sys::Result<std::string> read = sys::ReadFile(path, limit);
    if (!read.Ok()) return std::nullopt;
    return std::move(read.value);
}

std::optional<std::uint64_t> ReadHostNumber(const char* path) {
    const auto text = ReadHostFile(path);
    if (!text) return std::nullopt;
    std::size_t i = text->find_first_not_of(" \t\n");
    // Requiring a digit here keeps empty, blank or signed text from passing as 0.
    if (i == std::string::npos || (*text)[i] < '0' || (*text)[i] > '9') return std::nullopt;
    std::uint64_t value = 0;
    // Stops at the first other byte, so "42 kB" gives 42.
    for (; i < text->size() && (*text)[i] >= '0' && (*text)[i] <= '9'; ++i)
        value = value * 10 + static_cast<std::uint64_t>((*text)[i] - '0');
    return value;
}

} // namespace luma::dos
