#include "common/dos_error.h"

#include <cerrno>

namespace luma {

int DosOpenError(int error, bool append) {
    switch (error) {
    case ENOENT: return append ? DOS_FILE_NOT_FOUND : DOS_PATH_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return DOS_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return DOS_TOO_MANY_OPEN_FILES;
    default: return DOS_ACCESS_DENIED; // EACCES, EPERM, EROFS, EISDIR and the rest
    }
}

} // namespace luma
