/*
 * Turns a run-time error number into its report line, with one switch as the source of the
 * reasons.
 */
#include "console/runtime_error.h"

#include "common/dos_error.h"

namespace luma::console {

// The result is a string literal: it stays valid for the whole run and must not be freed.
const char* RuntimeErrorReason(int code) {
    switch (code) {
    case DOS_FILE_NOT_FOUND: return "file not found";
    case DOS_PATH_NOT_FOUND: return "path not found";
    case DOS_TOO_MANY_OPEN_FILES: return "too many open files";
    case DOS_ACCESS_DENIED: return "file access denied";
    case ERROR_DISK_WRITE: return "disk write error";
    case ERROR_OUT_OF_MEMORY: return "out of memory";
    default: return "unknown error";
    }
}

std::string RuntimeErrorMessage(int code) {
    return "Runtime error " + std::to_string(code) + ": " + RuntimeErrorReason(code);
}

} // namespace luma::console
