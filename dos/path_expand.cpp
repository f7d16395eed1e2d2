#include "dos/path_expand.h"

#include "dos/cp437.h"

namespace luma::dos {

namespace {

// Empty parts are dropped, so a leading or doubled backslash adds no component.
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

} // namespace

std::string ExpandPathWith(std::string_view path, char currentDrive,
                           const std::function<std::string(char)>& currentDirectory) {
    std::string text = Utf8ToCp437Upper(path, InvalidBytes::cp437).text;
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
    // The backslash of a bare "X:\" is the root itself and is not counted as trailing.
    path.trailingBackslash = !rest.empty() && rest.back() == '\\' && rest.size() > 1;
    path.components = SplitComponents(rest);
    return path;
}

} // namespace luma::dos
