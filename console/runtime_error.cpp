#include "console/runtime_error.h"

#include <cerrno>

namespace luma::console {

const char* RuntimeErrorReason(int code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND: return "file not found";
    case ERROR_PATH_NOT_FOUND: return "path not found";
    case ERROR_TOO_MANY_OPEN_FILES: return "too many open files";
    case ERROR_ACCESS_DENIED: return "file access denied";
    case ERROR_DISK_WRITE: return "disk write error";
    case ERROR_OUT_OF_MEMORY: return "out of memory";
    default: return "unknown error";
    }
}

std::string RuntimeErrorMessage(int code) {
    return "Runtime error " + std::to_string(code) + ": " + RuntimeErrorReason(code);
}

int OpenErrorCode(int err, bool append) {
    switch (err) {
    case ENOENT: return append ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    default: return ERROR_ACCESS_DENIED; // EACCES, EPERM, EROFS, EISDIR and the rest
    }
}

} // namespace luma::console
