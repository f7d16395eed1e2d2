// The command line of one run: the defaults of the settings block, then the
// switches and the path and mask, in the order given.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "common/settings_block.h"
#include "lister/run_options.h"

namespace luma::lister {

// Switch arguments are cut to this many characters; paths are used whole.
inline constexpr std::size_t ARGUMENT_MAX = 79;

// What the run does once the command line has been read.
enum class [[nodiscard]] CommandAction{
    list,        // scan and list options.searchSpec
    help,        // /?, --help or -h was met: show the help screen
    driveReport, // /I was met: later arguments were not read
    version,     // --version was met: one line with the name and version
};

struct ParsedArguments {
    CommandAction action = CommandAction::list;
    std::string pathAndMask; // the last path argument
    bool hostPath = false;   // pathAndMask is an existing host path ("/usr/share")
};

// Whether an argument that begins with "/" names an existing host file or
// directory (links followed), which makes it a path instead of switches.
using HostEntryExists = std::function<bool(std::string_view path)>;
bool HostEntryExistsOnThisHost(std::string_view path);

// Sets options from the defaults of block, then applies each argument in turn;
// the toggles change block. Stops at /I, /?, --help, -h and --version.
ParsedArguments ApplyArguments(std::span<const std::string_view> arguments, SettingsBlock& block,
                               RunOptions& options,
                               const HostEntryExists& exists = HostEntryExistsOnThisHost);

// The place to list, e.g. C:\WORK\*.*, from what the user gave: expanded
// and resolved once in `view`; a name that is a directory lists its entries.
dos::Location BuildSearchLocation(const dos::HostView& view, std::string_view pathAndMask);
// The same for an existing host path, taken from the host path itself: a
// directory lists every entry, a file that file alone.
dos::Location BuildHostSearchLocation(const dos::HostView& view, std::string_view hostPath);

// Gives the DOS view of the host; asked only by a run that lists, since
// taking the view reads every directory above the working one.
using HostViewSource = std::function<const dos::HostView&()>;

// Both of the above over argv[1..argc-1]; the location and searchSpec are
// built for a listing.
CommandAction ParseCommandLine(const HostViewSource& view, int argc, const char* const* argv,
                               SettingsBlock& block, RunOptions& options);

} // namespace luma::lister
