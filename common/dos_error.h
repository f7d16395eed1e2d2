// DOS error numbers, as the programs report them, and the one map from a
// host errno to them.
#pragma once

namespace luma {

inline constexpr int DOS_OK = 0;
inline constexpr int DOS_FILE_NOT_FOUND = 2;
inline constexpr int DOS_PATH_NOT_FOUND = 3;
inline constexpr int DOS_TOO_MANY_OPEN_FILES = 4;
inline constexpr int DOS_ACCESS_DENIED = 5;
inline constexpr int DOS_NO_MORE_FILES = 18;

// The DOS error of a failed open with errno `error`. A missing name is "file
// not found" when an existing file was wanted (append true) and "path not
// found" when the file was to be created, as DOS tells them apart.
int DosOpenError(int error, bool append);

} // namespace luma
