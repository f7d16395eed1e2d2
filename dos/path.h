// DOS paths: their parts. Expanding and resolving them is the host view's
// (dos/host_view.h).
#pragma once

#include <string>
#include <string_view>

namespace luma::dos {

// The directory keeps its drive and trailing "\" or ":"; the extension starts
// at the last dot of the name and includes it. Nothing is cut to length.
struct PathParts {
    std::string directory, name, extension;
};
PathParts SplitPath(std::string_view path);

} // namespace luma::dos
