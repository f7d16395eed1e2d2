// How a save of the settings ended, and what the screen editor says about it.
#pragma once

#include <string_view>

namespace luma::setup {

enum class [[nodiscard]] SaveStatus{
    saved,
    notOpen,       // no file was opened
    readOnly,      // writing refused (permissions, a read-only file system)
    busy,          // the lister is running and cannot be written
    gone,          // no file of that name any more
    replaced,      // another file (or a link, a FIFO) in its place
    changed,       // cut short, or no longer a lister
    changedOnDisk, // other settings saved since they were read; nothing written
    writeFailed,   // nothing of the new settings is in the file
    damaged,       // part of the new settings may be in the file
};

// Whether a save may replace settings that changed on disk after they were
// read: another window's save, `lumaset --set`, a save through a hard link.
enum class SaveCheck { unchangedSinceRead, overwriteChanges };

// The error box text for each failure; `saved` gives the confirmation text.
std::string_view SaveMessage(SaveStatus status);
// What the screen editor asks on `changedOnDisk`.
inline constexpr std::string_view CHANGED_ON_DISK_QUESTION =
    "Settings Changed On Disk: Save Anyway?";

// The failure that an error of opening or replacing the file stands for.
SaveStatus SaveFailureOf(int error);

} // namespace luma::setup
