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

std::vector<std::string> SplitComponents(std::string_view text) {
    std::vector<std::string> components;
    while (!text.empty()) {
        std::size_t slash = text.find('\\');
        std::string_view part = text.substr(0, slash);
        if (!part.empty()) components.emplace_back(part);
        text = slash == std::string_view::npos ? std::string_view{} : text.substr(slash + 1);
    }
    return components;
}

bool IsDriveLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

// The host path of every component of an expanded path.
std::optional<std::string> ResolveFullPath(const HostView& view, const FullPath& path) {
    const DriveInfo* drive = view.FindDrive(path.drive);
    if (drive == nullptr) return std::nullopt;
    return view.HostPathOf(*drive, path.components, path.components.size());
}

} // namespace

std::string ExpandPathWith(std::string_view path, char currentDrive,
                           const std::function<std::string(char)>& currentDirectory) {
    std::string text = Utf8ToCp437Upper(path, InvalidBytes::Cp437).text;
    for (char& c : text) {
        if (c == '/') c = '\\';
    }
    char drive = currentDrive;
    std::string_view rest = text;
    if (rest.size() >= 2 && rest[1] == ':' && IsDriveLetter(rest[0])) {
        drive = rest[0];
        rest.remove_prefix(2);
    }
    bool trailing = rest.empty() || rest.back() == '\\';
    std::vector<std::string> parts;
    if (rest.empty() || rest.front() != '\\') parts = SplitComponents(currentDirectory(drive));
    std::vector<std::string> given = SplitComponents(rest);
    for (std::string& part : given) {
        if (part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::string result{drive, ':', '\\'};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) result.push_back('\\');
        result += parts[i];
    }
    if (trailing && !parts.empty()) result.push_back('\\');
    return result;
}

FullPath ParseFullPath(std::string_view expanded) {
    FullPath path;
    if (expanded.size() < 2 || expanded[1] != ':') return path;
    path.drive = expanded[0];
    std::string_view rest = expanded.substr(2);
    path.trailingBackslash = !rest.empty() && rest.back() == '\\' && rest.size() > 1;
    path.components = SplitComponents(rest);
    return path;
}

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

const HostEntry* MatchComponent(const std::vector<HostEntry>& entries, std::string_view component) {
    const HostEntry* byHostName = nullptr;
    for (const HostEntry& e : entries) {
        if (e.shortName == component) return &e;
        if (!e.foldedName.empty() && e.foldedName == component &&
            (byHostName == nullptr || e.hostName < byHostName->hostName)) {
            byHostName = &e;
        }
    }
    return byHostName;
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
