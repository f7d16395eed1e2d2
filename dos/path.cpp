/*
 * Cuts a path into directory, name and extension without losing a character: the three parts
 * joined give the path again.
 */
#include "dos/path.h"

namespace luma::dos {

PathParts SplitPath(std::string_view path) {
    PathParts parts;
    std::size_t nameStart = path.find_last_of("\\:");
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    parts.directory = path.substr(0, nameStart);
    std::string_view name = path.substr(nameStart);
    // Looked for in the name alone, so the dot in "A.B\C" makes no extension.
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        parts.name = name;
    } else {
        parts.name = name.substr(0, dot);
        parts.extension = name.substr(dot);
    }
    return parts;
}

} // namespace luma::dos
