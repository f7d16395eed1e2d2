// The command line of one run: the defaults of the settings block, then the
// switches of the LUMALST variable, then the arguments, in the order given.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings_block.h"
#include "lister/run_options.h"
#include "lister/scan.h"

namespace luma::lister {

// Switch arguments are cut to this many characters; paths are used whole.
inline constexpr std::size_t ARGUMENT_MAX = 79;

// What the run does once the command line has been read.
enum class [[nodiscard]] CommandAction{
    list,        // scan and list each target
    help,        // /?, --help or -h was met: show the help screen
    driveReport, // /I was met: later arguments were not read
    version,     // --version was met: one line with the name and version
    badOption,   // an unknown option or a bad --color word: nothing is listed
};

// --color=WHEN.
enum class ColorChoice {
    automatic, // colour on a terminal, unless NO_COLOR says otherwise
    always,    // colour sequences wherever the output goes
    never,     // no colour sequences at all
};

// A path argument as it was given.
struct PathArgument {
    std::string text;
    bool hostPath = false; // begins with "/": an absolute host path
    bool operator==(const PathArgument&) const = default;
};

struct ParsedArguments {
    CommandAction action = CommandAction::list;
    std::vector<PathArgument> paths; // in the order given
    ColorChoice color = ColorChoice::automatic;
    // Lines for standard error, without the program's name: the notes on
    // what LUMALST held and was ignored, then the bad option's reason.
    std::vector<std::string> messages;
};

// What a host path names, links followed.
enum class HostEntryType { missing, directory, other };
using HostEntryTypeOf = std::function<HostEntryType(std::string_view path)>;
HostEntryType HostEntryTypeOnThisHost(std::string_view path);

// Whether an argument that begins with "/" is a host path rather than a
// group of switches: it names an existing entry, it holds a character that
// no switch group holds, or the text before its last "/" (of two or more)
// names an existing directory. "/?" is always the help switch.
bool IsHostPathArgument(std::string_view argument, const HostEntryTypeOf& typeOf);

// The words of the LUMALST variable, split at blanks.
std::vector<std::string_view> SplitVariable(std::string_view text);

// Sets options from the defaults of block, then applies each word of
// `variable` (switches and --color only; anything else is noted and
// ignored), then each argument in turn; the toggles change block. Stops at
// /I, /?, --help, -h, --version and at a bad option.
ParsedArguments ApplyArguments(std::span<const std::string_view> arguments, SettingsBlock& block,
                               RunOptions& options,
                               const HostEntryTypeOf& typeOf = HostEntryTypeOnThisHost,
                               std::span<const std::string_view> variable = {});

// One place to list, from one path argument (or none).
struct ListTarget {
    std::string given;      // the argument as typed, for the error line
    dos::Location location; // where to search, with its mask
    // A name, not a mask: when nothing is found, the argument named nothing.
    bool mustMatch = false;
    // The errno that makes the target unlistable before any search (the
    // path or its directory is missing or cannot be read); 0 when none.
    int error = 0;
    bool directory = false; // the argument names a directory
};

// The place to list, e.g. C:\WORK\*.*, from what the user gave: expanded
// and resolved once in `view`; a name that is a directory lists its entries.
ListTarget BuildSearchTarget(const dos::HostView& view, std::string_view pathAndMask);
dos::Location BuildSearchLocation(const dos::HostView& view, std::string_view pathAndMask);
// The same for a host path, taken from the host path itself: a directory
// lists every entry, a file that file alone, a mask in its last component
// the matches in its directory.
ListTarget BuildHostSearchTarget(const dos::HostView& view, std::string_view hostPath);
dos::Location BuildHostSearchLocation(const dos::HostView& view, std::string_view hostPath);

// Gives the DOS view of the host; asked only by a run that lists, since
// taking the view reads every directory above the working one.
using HostViewSource = std::function<const dos::HostView&()>;

// An entry named among several arguments that must be found.
struct NamedName {
    std::string given; // the argument
    std::string name;  // its 8.3 name in the listing's directory
};

// One listing of the run: every match of target.location, or, when keep
// is not empty, only the entries it keeps (of its directory, *.*).
struct ListingPlan {
    ListTarget target;
    NamedEntries keep;
    std::vector<NamedName> names; // of keep, those named without a mask
};

// The listings of several path arguments. When all name directories, or
// when there is one, each is a listing of its own; otherwise each names
// one entry (a directory among files is its own row), and the entries of
// one directory make one listing, in the order that directory was first
// named. An argument that cannot be listed keeps a listing of its own.
std::vector<ListingPlan> PlanListings(const dos::HostView& view,
                                      const std::vector<PathArgument>& paths);

// The whole command line of a run.
struct CommandLine {
    ParsedArguments parsed;
    std::vector<ListingPlan> listings; // for a listing: one at least
};

// ApplyArguments over `variable` and argv[1..argc-1]; for a listing, the
// listings are planned, and options.location and searchSpec are the first's.
CommandLine ReadCommandLine(const HostViewSource& view, int argc, const char* const* argv,
                            std::string_view variable, SettingsBlock& block, RunOptions& options);
// The same without a variable, for its action alone.
CommandAction ParseCommandLine(const HostViewSource& view, int argc, const char* const* argv,
                               SettingsBlock& block, RunOptions& options);

} // namespace luma::lister
