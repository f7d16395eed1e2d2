// The command line: for any arguments, the search path is one the path
// expander takes back unchanged (a path is expanded once; taken again as the
// expanded path it is, it names the same place), it fits the host's path
// limit, and the run options are those of a plain reading of the switch rules.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/settings_block.h"
#include "dos/host_view.h"
#include "fuzz/fixture.h"
#include "fuzz/property.h"
#include "lister/command_line.h"

using enum luma::DefaultsByte;

namespace {

using luma::SettingsBlock;
using luma::fuzz::Require;
using luma::fuzz::Show;
using luma::lister::CommandAction;
using luma::lister::RunOptions;
using luma::lister::SortKey;

struct Reading {
    CommandAction action = CommandAction::list;
    SortKey sortKey = SortKey::name;
    bool noSort = false;
    int columns = 4;
    bool longNames = false;
    bool redirect = false;
    SettingsBlock block;
    bool operator==(const Reading&) const = default;
};

bool NamesHostEntry(const std::string& argument) {
    struct stat st {};
    return ::stat(argument.c_str(), &st) == 0;
}

bool NamesHostDirectory(const std::string& argument) {
    struct stat st {};
    return ::stat(argument.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An argument beginning with "/" read plainly: "/?" is the help; a path when
// it names an entry, holds a character no switch group holds, or has a
// second "/" with an existing directory before the last.
bool IsPathArgument(const std::string& argument) {
    if (argument == "/?") return false;
    if (NamesHostEntry(argument)) return true;
    for (char c : argument) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        if (std::string_view("/CDHIPRNFESTX2346?").find(c) == std::string_view::npos) return true;
    }
    const std::size_t last = argument.rfind('/');
    return last > 0 && NamesHostDirectory(argument.substr(0, last));
}

// The switch rules read plainly: the block's defaults, then each argument that
// begins with "/" (and is no path) letter by letter, up to /I or /?;
// --help, -h and --version end the reading, and so does any other argument
// beginning with "-" but --color with its words, "-" and "--"; after "--" no
// argument is an option.
Reading ReferenceReading(const std::vector<std::string>& arguments, SettingsBlock block) {
    Reading r;
    const int sort = block[luma::DefaultsByte::defaultSort];
    if (sort == 1) r.noSort = true;
    if (sort >= 2 && sort <= 4) r.sortKey = static_cast<SortKey>(sort - 1);
    const int columns = block[luma::DefaultsByte::defaultColumns];
    if (columns >= 1 && columns <= 3) r.columns = "\0\2\3\6"[columns];
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument.size() >= 2 && argument[0] == '-') {
            if (argument == "--") {
                optionsEnded = true;
                continue;
            }
            const std::string_view colors[] = {"always", "yes",  "force", "never", "no",
                                               "none",   "auto", "tty",   "if-tty"};
            bool color = argument == "--color";
            for (const std::string_view word : colors)
                color = color || argument == "--color=" + std::string(word);
            if (color) continue;
            r.action = argument == "--version"                    ? CommandAction::version
                       : argument == "--help" || argument == "-h" ? CommandAction::help
                                                                  : CommandAction::badOption;
            r.block = block;
            return r;
        }
        if (argument.empty() || argument[0] != '/' || IsPathArgument(argument)) continue;
        for (char letter : argument.substr(1, luma::lister::ARGUMENT_MAX - 1)) {
            letter = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 32 : letter);
            const std::string_view toggles = "CDHP";
            const luma::DefaultsByte flags[] = {
                luma::DefaultsByte::clearScreen, luma::DefaultsByte::directoriesFirst,
                luma::DefaultsByte::showHidden, luma::DefaultsByte::pauseEachScreen};
            if (toggles.find(letter) != std::string_view::npos)
                block.Toggle(flags[toggles.find(letter)]);
            if (letter == 'R') r.redirect = true;
            if (letter == 'N') r.noSort = true;
            if (letter == 'F' || letter == 'E' || letter == 'S' || letter == 'T') r.noSort = false;
            if (letter == 'E') r.sortKey = SortKey::extension;
            if (letter == 'S') r.sortKey = SortKey::size;
            if (letter == 'T') r.sortKey = SortKey::dateTime;
            if (letter == 'T' && block.On(luma::DefaultsByte::twoColumnsForDateSort)) r.columns = 2;
            if (letter == '2' || letter == '3' || letter == '4' || letter == '6') {
                r.columns = letter - '0';
                r.longNames = false;
            }
            if (letter == 'X') {
                r.columns = 2;
                r.longNames = true;
            }
            if (letter == 'I' || letter == '?') {
                r.action = letter == 'I' ? CommandAction::driveReport : CommandAction::help;
                r.block = block;
                return r;
            }
        }
    }
    r.block = block;
    return r;
}

std::string Describe(const Reading& r) {
    return "action " + std::to_string(static_cast<int>(r.action)) + " sort " +
           std::to_string(static_cast<int>(r.sortKey)) + (r.noSort ? " unsorted" : "") +
           " columns " + std::to_string(r.columns) + (r.longNames ? " /X" : "") +
           (r.redirect ? " /R" : "") + " flags " +
           std::to_string(r.block[luma::DefaultsByte::clearScreen]) +
           std::to_string(r.block[luma::DefaultsByte::directoriesFirst]) +
           std::to_string(r.block[luma::DefaultsByte::showHidden]) +
           std::to_string(r.block[luma::DefaultsByte::pauseEachScreen]);
}

// A working directory below a directory whose 8.3 name is valid UTF-8 as
// bytes ("├⌐" is code page 437 C3 A9, which UTF-8 reads as "é").
void MakeFixture() {
    const std::string& directory = luma::fuzz::MakeFixtureDirectory("/tmp", "lc");
    ::mkdir((directory + "/\xE2\x94\x9C\xE2\x8C\x90").c_str(), 0755);
    ::mkdir((directory + "/SUB").c_str(), 0755);
}

// The DOS view from the fixture, taken once like the lister's main does
// (the process's own working directory stays where it is).
const luma::dos::HostView& FixtureView() {
    static const luma::dos::HostView view(luma::dos::HostDriveTable(), luma::fuzz::FixturePath());
    return view;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MakeFixture();
    return 0;
}

// Three bytes of defaults (sort, columns, two columns for a date sort), then
// the arguments, separated by zero bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luma::fuzz::Input in(data, size);
    SettingsBlock block = luma::ShippedSettings();
    block[luma::DefaultsByte::defaultSort] = in.Byte() % 6;
    block[luma::DefaultsByte::defaultColumns] = in.Byte() % 5;
    block[luma::DefaultsByte::twoColumnsForDateSort] = in.Byte() % 2;
    std::vector<std::string> arguments;
    while (!in.Empty() && arguments.size() < 8) arguments.emplace_back(in.Until(0));
    std::vector<const char*> argv = {"lumalst"};
    for (const std::string& a : arguments) argv.push_back(a.c_str());

    const SettingsBlock defaults = block;
    RunOptions options;
    const CommandAction action = luma::lister::ParseCommandLine(
        FixtureView, static_cast<int>(argv.size()), argv.data(), block, options);

    Reading got{action,
                options.sortKey,
                options.noSort,
                options.columns,
                options.longNames,
                options.redirect,
                block};
    const Reading wanted = ReferenceReading(arguments, defaults);
    const auto shownArguments = [&] {
        std::string shown;
        for (const std::string& a : arguments) shown += Show(a) + " ";
        return shown;
    };
    bool hostPathArgument = false;
    for (const std::string& a : arguments)
        hostPathArgument = hostPathArgument || (!a.empty() && a[0] == '/' && IsPathArgument(a));
    Require(got == wanted,
            hostPathArgument ? "command-line-host-path-arguments" : "command-line-switches", [&] {
                return shownArguments() + "\ngave   " + Describe(got) + "\nwanted " +
                       Describe(wanted);
            });
    if (action != CommandAction::list) return 0;

    const std::string& searchPath = options.searchSpec;
    Require(searchPath.size() <= PATH_MAX, "command-line-search-path-fits-host",
            [&] { return std::to_string(searchPath.size()) + " bytes: " + Show(searchPath); });
    // The search path, taken as the expanded path it is, names the same
    // place: nothing of it is expanded or decoded a second time.
    const luma::dos::Location again = FixtureView().ResolveExpanded(searchPath);
    Require(again.DosPath() == searchPath && options.location.DosPath() == searchPath &&
                again.hostDirectory == options.location.hostDirectory,
            "command-line-expansion-idempotent", [&] {
                return shownArguments() + "\nsearch path " + Show(searchPath) +
                       "\nresolved again " + Show(again.DosPath()) + " in " +
                       Show(again.hostDirectory.value_or("(none)")) + ", first in " +
                       Show(options.location.hostDirectory.value_or("(none)"));
            });
    return 0;
}
