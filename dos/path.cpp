#include "dos/path.h"

#include "common/cp437.h"
#include "dos/host_directory.h"
#include "dos/host_path.h"

namespace luma::dos {

PathParts SplitPath(std::string_view path) {
    PathParts parts;
    std::size_t nameStart = path.find_last_of("\\:");
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    parts.directory = path.substr(0, nameStart);
    std::string_view name = path.substr(nameStart);
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        parts.name = name;
    } else {
        parts.name = name.substr(0, dot);
        parts.extension = name.substr(dot);
    }
    return parts;
}

sys::Result<std::string> NameInWorkingDirectory(std::string_view dosName) {
    // "." is the working directory even when it no longer has a path.
    const HostDirectory listing = ReadHostDirectory(".", EntryDetail::NamesOnly);
    if (listing.error != ReadError::None) return {{}, listing.errorNumber};
    if (const HostEntry* existing = MatchComponent(listing.entries, dosName))
        return {std::string(existing->hostName)};
    return {Cp437ToUtf8(dosName)};
}

} // namespace luma::dos
