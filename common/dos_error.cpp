#include "common/dos_error.h"

#include <cerrno>

namespace luma {

DosError DosOpenError(int error, bool append) {
    switch (error) {
    case ENOENT: return append ? DosError::fileNotFound : DosError::pathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return DosError::pathNotFound;
    case EMFILE:
    case ENFILE: return DosError::tooManyOpenFiles;
    default: return DosError::accessDenied; // EACCES, EPERM, EROFS, EISDIR and the rest
    }
}

} // namespace luma
