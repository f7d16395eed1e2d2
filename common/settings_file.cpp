/*
 * Finds, reads, applies and rewrites the layered settings files. On the way in, ReadSettingsFile
 * fetches the text and ApplySettingsText hands each parsed line to ApplySetting, so a later line
 * or file overrides an earlier one. On the way out, LayerFileText merges the wanted settings into
 * the old text. Both directions split lines with ForEachLine and Parse, so they agree on what
 * counts as a setting.
 */
#include "common/settings_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/settings_text.h"
#include "common/system.h"

namespace luma {

namespace {

// Far more than every setting with a comment each; anything larger is not
// a settings file.
constexpr std::size_t SETTINGS_FILE_LIMIT = std::size_t{1} << 20;

bool Absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// The carriage return is included so that files with CRLF line ends read the same.
bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    return text;
}

// A line of a settings file, as its parts count.
struct ParsedLine {
    // A line without `=` has both flags false: ApplySettingsText still passes it on, to be refused
    // with a message, while LayerFileText keeps it as it is.
    bool setting = false; // a name and a value (else a comment, blank, or no `=`)
    bool ignored = false; // a comment or a blank line
    // Points into the line that was parsed, so it is valid only as long as that text.
    std::string_view name;
    std::string assignment; // "name=value" with the blanks taken out
};

ParsedLine Parse(std::string_view line) {
    ParsedLine parsed;
    const std::string_view text = Trimmed(line);
    // Only a `#` at the start makes a comment; further on it is part of the value.
    if (text.empty() || text.front() == '#') {
        parsed.ignored = true;
        return parsed;
    }
    // The first `=` divides the line, so " a = b=c " gives the name "a" and the assignment
    // "a=b=c".
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) {
        parsed.assignment = std::string(text);
        return parsed;
    }
    parsed.setting = true;
    parsed.name = Trimmed(text.substr(0, equals));
    parsed.assignment =
        std::string(parsed.name) + "=" + std::string(Trimmed(text.substr(equals + 1)));
    return parsed;
}

// Calls `each(line)` for every line of `text`, its end of line left out.
template <typename Each> void ForEachLine(std::string_view text, Each each) {
    // A final newline does not produce an extra empty line: "a\nb\n" gives two calls, and empty
    // text none.
    while (!text.empty()) {
        const auto end = text.find('\n');
        each(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

} // namespace

std::string SystemSettingsPath(const char* systemVariable) {
    // A variable that is set but empty gives an empty path, which ReadSettingsFile takes as no
    // file.
    if (systemVariable != nullptr) return systemVariable;
    return std::string(SYSTEM_SETTINGS_FILE);
}

std::string UserSettingsPath(const char* configHome, const char* home) {
    std::string folder;
    if (Absolute(configHome)) {
        folder = configHome;
    } else if (Absolute(home)) {
        folder = home;
        // The check keeps a HOME of "/" from giving "//.config". With "/home/u" the result is
        // "/home/u/.config/lumalister/lumalst.conf".
        if (folder.back() != '/') folder += '/';
        folder += ".config";
    } else {
        return {};
    }
    if (folder.back() != '/') folder += '/';
    return folder + std::string(USER_SETTINGS_FILE);
}

SettingsFilePaths SettingsFilePathsFromEnvironment() {
    return {SystemSettingsPath(std::getenv(SYSTEM_SETTINGS_VARIABLE)),
            UserSettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))};
}

SettingsFileText ReadSettingsFile(const std::string& path) {
    SettingsFileText file;
    if (path.empty()) return file;
    sys::Result<std::string> read = sys::ReadFile(path.c_str(), SETTINGS_FILE_LIMIT);
    // ENOTDIR means that a part of the path is not a folder, so there can be no file there either.
    if (read.error == ENOENT || read.error == ENOTDIR) return file;
    // Set before the error check, so that a caller can tell an unreadable file from a missing one.
    file.exists = true;
    if (!read.Ok()) {
        // The error text for E2BIG speaks of an argument list, while that of EFBIG says the file
        // is too large.
        file.error = read.error == E2BIG ? EFBIG : read.error;
        file.problem = "cannot read '" + Visible(path) + "': " + std::strerror(file.error);
        return file;
    }
    file.text = std::move(read.value);
    return file;
}

void ApplySettingsText(SettingsBlock& block, std::string_view text, std::string_view path,
                       std::vector<std::string>& messages) {
    std::size_t number = 0;
    ForEachLine(text, [&](std::string_view line) {
        // Comments and blank lines are counted too, so the number in a message is the line's place
        // in the file.
        ++number;
        const ParsedLine parsed = Parse(line);
        if (parsed.ignored) return;
        // A refused assignment leaves the block as it was, and the lines after it are still
        // applied.
        const SettingResult result = ApplySetting(block, parsed.assignment);
        if (!result.applied)
            messages.push_back(Visible(path) + ":" + std::to_string(number) + ": " + result.reason);
    });
}

void ApplySettingsFile(SettingsBlock& block, const std::string& path,
                       std::vector<std::string>& messages) {
    const SettingsFileText file = ReadSettingsFile(path);
    if (!file.problem.empty()) messages.push_back(file.problem);
    if (!file.text.empty()) ApplySettingsText(block, file.text, path, messages);
}

void ApplySettingsFiles(SettingsBlock& block, const SettingsFilePaths& paths,
                        std::vector<std::string>& messages) {
    ApplySettingsFile(block, paths.system, messages);
    // Must come second, so that the user's values win over the system's.
    ApplySettingsFile(block, paths.user, messages);
}

std::string LayerFileText(std::string_view oldText, const SettingsBlock& below,
                          const SettingsBlock& wanted) {
    // SettingLines gives the same names in the same order for any block, so one index means the
    // same setting in both lists.
    const std::vector<SettingLine> belowLines = SettingLines(below);
    const std::vector<SettingLine> wantedLines = SettingLines(wanted);
    // Per setting, in block order: whether the file is to hold it, and
    // whether a line of it has been written.
    std::vector<bool> differs(wantedLines.size()), written(wantedLines.size());
    // Compares text forms. A setting equal to the layer below is left out of the file, and so
    // follows later changes in that layer.
    for (std::size_t i = 0; i < wantedLines.size(); ++i)
        differs[i] = wantedLines[i].value != belowLines[i].value;
    const auto indexOf = [&](std::string_view name) {
        const auto found = std::find_if(wantedLines.begin(), wantedLines.end(),
                                        [&](const SettingLine& line) { return line.name == name; });
        // A name that is not found gives wantedLines.size(), which the loop below treats as a line
        // to keep.
        return static_cast<std::size_t>(found - wantedLines.begin());
    };
    const auto lineOf = [&](std::size_t i) {
        return wantedLines[i].name + "=" + wantedLines[i].value + "\n";
    };

    std::string text;
    ForEachLine(oldText, [&](std::string_view line) {
        const ParsedLine parsed = Parse(line);
        const std::size_t i = parsed.setting ? indexOf(parsed.name) : wantedLines.size();
        if (i == wantedLines.size()) {
            text.append(line);
            // A last line that had no newline gets one here, so that appended settings start on
            // their own line.
            text += '\n';
            return;
        }
        // The first line of a setting keeps its place and repeats go; a repeat left behind would
        // override it when the file is applied.
        if (!differs[i] || written[i]) return;
        written[i] = true;
        // Kept as the user wrote it when it already gives the wanted value.
        SettingsBlock alone = below;
        // Tries the line on a copy of the lower layer and compares the results, not the spelling:
        // "defaultColor = 7" stays when "0x07" is wanted.
        if (ApplySetting(alone, parsed.assignment).applied &&
            SettingLines(alone)[i].value == wantedLines[i].value) {
            text.append(line);
            text += '\n';
        } else {
            text += lineOf(i);
        }
    });
    // Settings that had no line in the old text go at the end.
    for (std::size_t i = 0; i < wantedLines.size(); ++i)
        if (differs[i] && !written[i]) text += lineOf(i);
    return text;
}

} // namespace luma
