#include "lister/command_line.h"

#include <sys/stat.h>
#include <vector>

#include "common/system.h"
#include "dos/host_view.h"
#include "dos/path.h"
#include "dos/search.h"

namespace luma::lister {

using enum DefaultsByte;

namespace {

constexpr std::size_t DOS_NAME_MAX = 8;
constexpr std::size_t EXTENSION_MAX = 4; // the dot and 3 characters

// The switch letters; false when the run ends here.
bool ApplySwitch(char letter, SettingsBlock& block, RunOptions& options, ParsedArguments& parsed) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    switch (letter) {
    case 'C': block.Toggle(clearScreen); break;
    case 'D': block.Toggle(directoriesFirst); break;
    case 'H': block.Toggle(showHidden); break;
    case 'P': block.Toggle(pauseEachScreen); break;
    case 'R': options.redirect = true; break;
    case 'N': options.noSort = true; break;
    case 'F': options.noSort = false; break;
    case 'E':
        options.noSort = false;
        options.sortKey = SortKey::extension;
        break;
    case 'S':
        options.noSort = false;
        options.sortKey = SortKey::size;
        break;
    case 'T':
        options.noSort = false;
        options.sortKey = SortKey::dateTime;
        if (block.On(twoColumnsForDateSort)) options.columns = 2;
        break;
    case '2': options.columns = 2; break;
    case '3': options.columns = 3; break;
    case '4': options.columns = 4; break;
    case '6': options.columns = 6; break;
    case 'I': parsed.action = CommandAction::driveReport; return false;
    case '?': parsed.action = CommandAction::help; return false;
    default: break; // not a switch: ignored
    }
    return true;
}

} // namespace

bool HostEntryExistsOnThisHost(std::string_view path) {
    return sys::Stat(std::string(path).c_str()).Ok();
}

ParsedArguments ApplyArguments(std::span<const std::string_view> arguments, SettingsBlock& block,
                               RunOptions& options, const HostEntryExists& exists) {
    options.sortKey = SortKey::name;
    options.noSort = false;
    options.columns = 4;
    options.redirect = false;
    options.searchSpec.clear();

    switch (block[defaultSort]) {
    case 1: options.noSort = true; break;
    case 2: options.sortKey = SortKey::extension; break;
    case 3: options.sortKey = SortKey::size; break;
    case 4: options.sortKey = SortKey::dateTime; break;
    default: break;
    }
    switch (block[defaultColumns]) {
    case 1: options.columns = 2; break;
    case 2: options.columns = 3; break;
    case 3: options.columns = 6; break;
    default: break;
    }

    ParsedArguments parsed;
    for (const std::string_view argument : arguments) {
        if (argument.empty()) continue; // DOS never passes an empty argument
        if (argument == "--help" || argument == "-h") {
            parsed.action = CommandAction::help;
            return parsed;
        }
        if (argument == "--version") {
            parsed.action = CommandAction::version;
            return parsed;
        }
        // An existing host path beginning with "/" is a path ("/" alone the
        // root), not switches.
        const bool hostPath = argument.front() == '/' && exists(argument);
        if (argument.front() != '/' || hostPath) {
            parsed.pathAndMask.assign(argument);
            parsed.hostPath = hostPath;
            continue;
        }
        for (char letter : argument.substr(0, ARGUMENT_MAX).substr(1)) {
            if (!ApplySwitch(letter, block, options, parsed)) return parsed;
        }
    }
    return parsed;
}

dos::Location BuildSearchLocation(const dos::HostView& view, std::string_view pathAndMask) {
    dos::Location where = view.Resolve(pathAndMask);
    // A name (no mask) that is a directory lists that directory.
    const std::string_view last = where.LastComponent();
    if (!last.empty() && last.find_first_of("*?") == std::string_view::npos) {
        if (std::optional<dos::Location> directory = view.AsDirectory(where))
            where = std::move(*directory);
    }
    const dos::PathParts parts = dos::SplitPath(where.LastComponent());
    const std::string_view name = std::string_view(parts.name).substr(0, DOS_NAME_MAX);
    const std::string_view extension = std::string_view(parts.extension).substr(0, EXTENSION_MAX);
    std::string mask(name.empty() ? std::string_view("*") : name);
    mask += extension.empty() ? std::string_view(".*") : extension;
    return dos::HostView::WithMask(std::move(where), std::move(mask));
}

dos::Location BuildHostSearchLocation(const dos::HostView& view, std::string_view hostPath) {
    const sys::Result<struct stat> status = sys::Stat(std::string(hostPath).c_str());
    if (status.Ok() && S_ISDIR(status.value.st_mode))
        return dos::HostView::WithMask(view.LocateHostDirectory(hostPath), "*.*");
    // A file's own 8.3 name is the mask: a name without an extension matches
    // only names without one.
    return view.LocateHostEntry(hostPath);
}

CommandAction ParseCommandLine(const HostViewSource& view, int argc, const char* const* argv,
                               SettingsBlock& block, RunOptions& options) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const ParsedArguments parsed = ApplyArguments(arguments, block, options);
    if (parsed.action == CommandAction::list) {
        const dos::HostView& host = view();
        options.location = parsed.hostPath ? BuildHostSearchLocation(host, parsed.pathAndMask)
                                           : BuildSearchLocation(host, parsed.pathAndMask);
        options.searchSpec = options.location.DosPath();
    }
    return parsed.action;
}

} // namespace luma::lister
