#include "setup/lister_name.h"

#include <filesystem>

#include "dos/path.h"
#include "dos/search.h"

namespace luma::setup {

namespace {
constexpr std::uint8_t MATCH_ALL_ENTRIES = 0x3F;
}

std::string ListerNameFromArgument(std::string_view argument) {
    return std::string(argument.substr(0, LISTER_NAME_MAX));
}

std::optional<std::string> FindListerFile(std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (name.front() == '/') {
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec))) {
            return std::nullopt;
        }
        return std::string(name);
    }
    dos::DirectorySearch search;
    if (search.FindFirst(name, MATCH_ALL_ENTRIES) != DOS_OK) {
        // The search sees 8.3 names only; the host name ("lumalst") names
        // the same entry in the DOS view.
        return dos::HostPath(name);
    }
    // Open what the search found, so that a name with wildcards opens its
    // first match rather than nothing.
    const dos::PathParts parts = dos::SplitPath(dos::ExpandPath(name));
    if (auto host = dos::HostPath(parts.directory + search.Found().name)) return host;
    return dos::HostPath(name);
}

} // namespace luma::setup
