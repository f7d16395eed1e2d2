// Path expansion and the parts of a full DOS path, apart from the host.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace luma::dos {

// HostView::Expand with the current drive and the current directories given
// (currentDirectory(letter) is "\" or "\A\B").
std::string ExpandPathWith(std::string_view path, char currentDrive,
                           const std::function<std::string(char)>& currentDirectory);

// An expanded path "X:\A\B" taken apart.
struct FullPath {
    char drive = 0;
    std::vector<std::string> components;
    bool trailingBackslash = false; // "X:\A\": the path names a directory
};
FullPath ParseFullPath(std::string_view expanded);

} // namespace luma::dos
