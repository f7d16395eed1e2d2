// Replacing a file whole: the new text goes into a new file in the same
// folder, reaches the disk, and is then renamed over the old one, so that a
// crash at any moment leaves the old file or the new one, never half of it.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

#include "common/system.h"

namespace luma {

// The file `path` names once its symbolic links are followed (a link's
// relative target counts from the link's folder); a path that names no
// file is where the file would be. ELOOP after 40 links.
sys::Result<std::string> FollowLinks(std::string path);

// Makes `text` the contents of the file at `path`. A symbolic link is
// followed: its target is replaced, keeping the target's permission bits.
// A new file gets `newFileMode`, and missing folders on its way
// `newFolderMode` (both less the umask). On a failure the old file is as
// it was and no new file is left behind; the status names the failed call.
sys::Status ReplaceFile(const std::string& path, std::string_view text, mode_t newFileMode = 0644,
                        mode_t newFolderMode = 0755);

} // namespace luma
