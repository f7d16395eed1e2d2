// Run-time error numbers of the lister and their short reasons (a file that
// cannot be opened ends with its DOS error, 2 to 5).
#pragma once

#include <string>

namespace luma::console {

inline constexpr int ERROR_DISK_WRITE = 101;
inline constexpr int ERROR_OUT_OF_MEMORY = 203;

// "disk write error" for 101 and so on; "unknown error" for other numbers.
const char* RuntimeErrorReason(int code);
// The report line: "Runtime error 101: disk write error".
std::string RuntimeErrorMessage(int code);

} // namespace luma::console
