// Run-time error numbers of the lister and their short reasons.
#pragma once

#include <string>

namespace luma::console {

inline constexpr int ERROR_FILE_NOT_FOUND = 2;
inline constexpr int ERROR_PATH_NOT_FOUND = 3;
inline constexpr int ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr int ERROR_ACCESS_DENIED = 5;
inline constexpr int ERROR_DISK_WRITE = 101;
inline constexpr int ERROR_OUT_OF_MEMORY = 203;

// "disk write error" for 101 and so on; "unknown error" for other numbers.
const char* RuntimeErrorReason(int code);
// The report line: "Runtime error 101: disk write error".
std::string RuntimeErrorMessage(int code);

// The run-time error for a file that could not be opened: errno `err` of an
// open that created the file (append false) or appended to it (append true).
int OpenErrorCode(int err, bool append);

} // namespace luma::console
