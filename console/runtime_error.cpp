#include "console/runtime_error.h"

namespace luma::console {

const char* RuntimeErrorReason(RuntimeError error) {
    switch (error) {
    case RuntimeError::fileNotFound: return "file not found";
    case RuntimeError::pathNotFound: return "path not found";
    case RuntimeError::tooManyOpenFiles: return "too many open files";
    case RuntimeError::accessDenied: return "file access denied";
    case RuntimeError::diskWrite: return "disk write error";
    case RuntimeError::outOfMemory: return "out of memory";
    default: return "unknown error";
    }
}

std::string RuntimeErrorMessage(RuntimeError error) {
    return "Runtime error " + std::to_string(RuntimeErrorNumber(error)) + ": " +
           RuntimeErrorReason(error);
}

} // namespace luma::console
