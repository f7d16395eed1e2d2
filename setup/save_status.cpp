/*
 * Turns save results into the words shown to the user, and system error numbers into save results.
 */
#include "setup/save_status.h"

#include <cerrno>

namespace luma::setup {

std::string_view SaveMessage(SaveStatus status) {
    switch (status) {
    case SaveStatus::saved: return "Configuration Saved!";
    case SaveStatus::notOpen: return "No File Is Open: Not Saved!";
    case SaveStatus::readOnly: return "File Is Read-Only: Not Saved!";
    case SaveStatus::busy: return "File Is In Use: Not Saved!";
    case SaveStatus::gone: return "File Is Gone: Not Saved!";
    case SaveStatus::replaced: return "File Was Replaced: Not Saved!";
    case SaveStatus::changed: return "Not A Lumalister File Now: Not Saved!";
    case SaveStatus::changedOnDisk: return "Settings Changed On Disk: Not Saved!";
    case SaveStatus::writeFailed: return "Write Failed: Not Saved!";
    case SaveStatus::damaged: return "Write Failed: Settings May Be Damaged!";
    }
    return "";
}

// Errors without a case of their own, such as ENOSPC, become writeFailed, which promises that
// nothing new is in the file. A caller that has already written part of it must report damaged
// itself.
SaveStatus SaveFailureOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return SaveStatus::gone;
    case ELOOP: return SaveStatus::replaced; // a link now stands in its place
    // The system gives this error for writing to an executable that is running.
    case ETXTBSY: return SaveStatus::busy;
    case EACCES:
    case EPERM:
    case EROFS: return SaveStatus::readOnly;
    default: return SaveStatus::writeFailed;
    }
}

} // namespace luma::setup
