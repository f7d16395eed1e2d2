// DOS paths: their parts, and the redirect file's name in the working
// directory. Expanding and resolving them is the host view's (dos/host_view.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/system.h"

namespace luma::dos {

// The directory keeps its drive and trailing "\" or ":"; the extension starts
// at the last dot of the name and includes it. Nothing is cut to length.
struct PathParts {
    std::string directory, name, extension;
};
PathParts SplitPath(std::string_view path);

// The host name of the working directory's entry that a DOS name names (its
// 8.3 name or its host name, without regard to case), else the name itself
// in UTF-8: the file to append to or create there. The errno when the
// working directory cannot be read.
sys::Result<std::string> NameInWorkingDirectory(std::string_view dosName);

} // namespace luma::dos
