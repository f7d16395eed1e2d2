// Settings files: layers of `name=value` lines (the text form of
// common/settings_text.h) over the block inside the lister. The lister
// applies its own block, the system file, the user file, then LUMALST and
// its command line; the setup program edits one of the two files.
//
// For the setup program:
//   - where the files are: SettingsFilePathsFromEnvironment() (the pure
//     SystemSettingsPath and UserSettingsPath take the variables' values).
//     LUMALST_SYSTEM_CONF names another system file (the tests set it, so
//     that no test reads the machine's /etc); set but empty, there is none.
//   - what a layer gives: ReadSettingsFile (missing: `exists` false, no
//     message), then ApplySettingsText onto the block of the layers below
//     (the lister's block; for the user layer with the system file applied
//     first). Messages are lines without the program's name, for it to put
//     ahead: "PATH:3: foo: unknown setting", "cannot read 'PATH': REASON".
//   - what to save: LayerFileText(old file text, block below, wanted
//     block), written with ReplaceFile (common/file_replace.h); the user's
//     folders are best made 0700, as the XDG rules ask.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/settings_block.h"

namespace luma {

inline constexpr std::string_view SYSTEM_SETTINGS_FILE = "/etc/lumalister/lumalst.conf";
inline constexpr const char* SYSTEM_SETTINGS_VARIABLE = "LUMALST_SYSTEM_CONF";
// The user file, under the configuration folder ($XDG_CONFIG_HOME or ~/.config).
inline constexpr std::string_view USER_SETTINGS_FILE = "lumalister/lumalst.conf";

// The system file: the variable's value when it is set (nullptr: unset),
// else SYSTEM_SETTINGS_FILE. Empty means no system file.
std::string SystemSettingsPath(const char* systemVariable);

// The user file from the values of XDG_CONFIG_HOME and HOME (nullptr:
// unset). A configuration folder that is unset, empty or relative is
// ~/.config; empty when HOME is not an absolute path either.
std::string UserSettingsPath(const char* configHome, const char* home);

struct SettingsFilePaths {
    std::string system; // empty: none
    std::string user;   // empty: none
};
SettingsFilePaths SettingsFilePathsFromEnvironment();

// A settings file as read. A missing file is no file, and no message.
struct SettingsFileText {
    bool exists = false;
    std::string text;
    // A file that exists but cannot be read: errno, and one line that says so.
    int error = 0;
    std::string problem;
};
// One open and one read of `path` (empty: no file); a file above 1 MiB is
// refused unread (EFBIG).
SettingsFileText ReadSettingsFile(const std::string& path);

// Applies the lines of `text` to `block`, each as ApplySetting does with
// the setup program's rules. `#` comments and blank lines are skipped;
// blanks around a line and around its `=` do not count. Each line that
// cannot be used is skipped and adds one message to `messages`, naming
// `path` and the line: "PATH:LINE: REASON".
void ApplySettingsText(SettingsBlock& block, std::string_view text, std::string_view path,
                       std::vector<std::string>& messages);

// Reads the file at `path` and applies it; a file that cannot be read adds
// its one message.
void ApplySettingsFile(SettingsBlock& block, const std::string& path,
                       std::vector<std::string>& messages);

// The two files over `block`, the system file first, as the lister applies
// them.
void ApplySettingsFiles(SettingsBlock& block, const SettingsFilePaths& paths,
                        std::vector<std::string>& messages);

// The text of a layer's file after a save: `oldText` is the file as it was,
// `below` the block the layers beneath give, `wanted` the block the layer
// is to give. The file then holds only the settings in which `wanted`
// differs from `below`: a setting's line that already gives its wanted
// value stays as it is, one that gives another value is rewritten, one
// whose setting equals the layer below (or repeats a setting) goes, and
// differing settings without a line are appended in block order. Every
// other line (comments, blank lines, lines of names this version does not
// know) stays where it was.
std::string LayerFileText(std::string_view oldText, const SettingsBlock& below,
                          const SettingsBlock& wanted);

} // namespace luma
