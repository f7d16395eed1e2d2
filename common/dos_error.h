// DOS error numbers, as the programs report them, and the one map from a
// host errno to them.
#pragma once

#include <cstdint>

namespace luma {

// The DOS error of a call: what a search, an open or the redirect file
// reports. The numbers are DOS's own, so a run-time error can carry them.
enum class [[nodiscard]] DosError : std::uint8_t{
    none = 0,         fileNotFound = 2, pathNotFound = 3, tooManyOpenFiles = 4,
    accessDenied = 5, noMoreFiles = 18,
};

constexpr int DosErrorNumber(DosError error) {
    return static_cast<int>(error);
}

// The DOS error of a failed open with errno `error`. A missing name is "file
// not found" when an existing file was wanted (append true) and "path not
// found" when the file was to be created, as DOS tells them apart.
DosError DosOpenError(int error, bool append);

} // namespace luma
