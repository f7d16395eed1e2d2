// The command line of one run: the defaults of the settings block, then the
// switches and the path and mask, in the order given.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/settings_block.h"
#include "lister/run_options.h"

namespace luma::lister {

inline constexpr std::size_t ARGUMENT_MAX = 79;

// What the run does once the command line has been read.
enum class CommandAction {
    list,        // scan and list options.searchSpec
    help,        // /? was met: show the help screen
    driveReport, // /I was met: later arguments were not read
};

struct ParsedArguments {
    CommandAction action = CommandAction::list;
    std::string pathAndMask; // the last path argument, cut to ARGUMENT_MAX
};

// Sets options from the defaults of block, then applies each argument in turn;
// the toggles change block. Stops at /I and at /?.
ParsedArguments ApplyArguments(std::span<const std::string_view> arguments, SettingsBlock& block,
                               RunOptions& options);

// The full path and mask to list, e.g. C:\WORK\*.*, from what the user gave.
std::string BuildSearchSpec(std::string_view pathAndMask);

// Both of the above over argv[1..argc-1]; searchSpec is built for a listing.
CommandAction ParseCommandLine(int argc, const char* const* argv, SettingsBlock& block,
                               RunOptions& options);

} // namespace luma::lister
