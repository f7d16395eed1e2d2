#include "dos/path.h"

#include <algorithm>

#include "common/cp437.h"
#include "dos/cp437.h"
#include "dos/drives.h"
#include "dos/host_directory.h"
#include "dos/host_path.h"
#include "dos/host_view.h"
#include "dos/path_expand.h"
#include "dos/search.h"

namespace luma::dos {

namespace {

// The host path of every component of an expanded path.
std::optional<std::string> ResolveFullPath(const HostView& view, const FullPath& path) {
    const DriveInfo* drive = view.FindDrive(path.drive);
    if (drive == nullptr) return std::nullopt;
    return view.HostPathOf(*drive, path.components, path.components.size());
}

} // namespace

std::string ExpandPath(std::string_view path) {
    return HostView::Current().Expand(path);
}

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

std::optional<std::string> HostPath(std::string_view dosPath) {
    const HostView& view = HostView::Current();
    return ResolveFullPath(view, ParseFullPath(view.Expand(dosPath)));
}

std::optional<std::uint8_t> GetFileAttributes(std::string_view dosPath) {
    const HostView& view = HostView::Current();
    const FullPath path = ParseFullPath(view.Expand(dosPath));
    const std::optional<std::string> host = ResolveFullPath(view, path);
    if (!host) return std::nullopt;
    if (path.components.empty()) return ATTR_DIRECTORY;
    std::string name = host->substr(host->rfind('/') + 1);
    // Only the attributes are wanted: no date, so no time zone either.
    std::optional<EntryInfo> info = StatHostEntry(*host, name, EntryDetail::NoDates);
    if (!info) return std::nullopt;
    // "X:\FILE\" names a directory; a file there is not found.
    if (path.trailingBackslash && (info->attribute & ATTR_DIRECTORY) == 0) return std::nullopt;
    return info->attribute;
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
