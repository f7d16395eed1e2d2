#include "lister/command_line.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <vector>

#include "common/system.h"
#include "dos/cp437.h"
#include "dos/host_directory.h"
#include "dos/host_view.h"
#include "dos/path.h"
#include "dos/search.h"
#include "dos/short_name.h"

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
    case '2':
    case '3':
    case '4':
    case '6':
        options.columns = letter - '0';
        options.longNames = false;
        break;
    case 'X':
        options.columns = 2;
        options.longNames = true;
        break;
    case 'I': parsed.action = CommandAction::driveReport; return false;
    case '?': parsed.action = CommandAction::help; return false;
    default: break; // the slashes
    }
    return true;
}

// The characters a switch group may hold: its slashes, the switch letters of
// the help screen (X: the long-name view), the column digits and "?".
bool IsSwitchCharacter(char ch) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return std::string_view("/CDHIPRNFESTX2346?").find(ch) != std::string_view::npos;
}

bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

// The 8.3 mask of a last component, as DOS cuts it: a name of 8 and an
// extension of 4 (the dot and 3), either empty standing for "*".
std::string DosMaskOf(std::string_view last) {
    const dos::PathParts parts = dos::SplitPath(last);
    const std::string_view name = std::string_view(parts.name).substr(0, DOS_NAME_MAX);
    const std::string_view extension = std::string_view(parts.extension).substr(0, EXTENSION_MAX);
    std::string mask(name.empty() ? std::string_view("*") : name);
    mask += extension.empty() ? std::string_view(".*") : extension;
    return mask;
}

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return upper;
}

// The mask of a last component as given, uncut, where it is longer than
// DosMaskOf makes it: it then matches host names too, so that
// "CMAKELISTS*" finds CMakeLists.txt. Empty where the 8.3 mask is all of it.
std::string HostMaskOf(std::string_view last) {
    const dos::PathParts parts = dos::SplitPath(last);
    std::string mask(parts.name.empty() ? std::string_view("*") : std::string_view(parts.name));
    mask += parts.extension.empty() ? std::string_view(".*") : std::string_view(parts.extension);
    return mask == DosMaskOf(last) ? std::string() : mask;
}

// Whether a component is a name no DOS path gives as it is: longer than an
// 8.3 name, with characters no 8.3 name holds, or with characters code page
// 437 lacks. Masks and "." and ".." are DOS's own.
bool IsHostOnlyName(std::string_view component) {
    if (component.empty() || component == "." || component == ".." || HasWildcard(component))
        return false;
    const dos::Cp437Text folded = dos::Utf8ToCp437Upper(component, dos::InvalidBytes::lossy);
    return !folded.lossless || !dos::IsValidShortName(folded.text);
}

bool HasDriveLetter(std::string_view text) {
    return text.size() >= 2 && text[1] == ':' &&
           ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

bool IsHostDirectory(const std::string& path) {
    const sys::Result<struct stat> status = sys::Stat(path.c_str());
    return status.Ok() && S_ISDIR(status.value.st_mode);
}

// The host path a relative argument names by host names ("CMakeLists.txt",
// "日本語dir", "long dir name/*.c"): the working directory's entry of that
// name, or its mask in an existing directory; nullopt for an argument DOS
// names alone (8.3 names, masks, backslashes, a drive), and where the host
// holds no such entry, which is then looked up as DOS would.
std::optional<std::string> HostPathNamed(const dos::HostView& view, std::string_view text) {
    if (text.empty() || text.front() == '/' || text.find('\\') != std::string_view::npos ||
        HasDriveLetter(text) || view.WorkingHostPath().empty())
        return std::nullopt;
    bool hostOnly = false;
    for (std::string_view rest = text; !rest.empty() && !hostOnly;) {
        const std::size_t slash = rest.find('/');
        hostOnly = IsHostOnlyName(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    if (!hostOnly) return std::nullopt;
    std::string onHost = dos::JoinHostPath(view.WorkingHostPath(), text);
    if (sys::FStatAt(AT_FDCWD, onHost.c_str(), AT_SYMLINK_NOFOLLOW).Ok()) return onHost;
    const std::size_t slash = onHost.rfind('/');
    if (HasWildcard(std::string_view(onHost).substr(slash + 1)) &&
        IsHostDirectory(onHost.substr(0, slash)))
        return onHost;
    return std::nullopt;
}

// Whether a location's directories or named entry carry a name that is not
// an 8.3 name (found by its host name), which the heading must not show.
bool NamesByHostNames(const dos::Location& where) {
    const std::size_t named =
        where.components.size() - (HasWildcard(where.LastComponent()) ? std::size_t{1} : 0);
    for (std::size_t i = 0; i < named; ++i)
        if (!dos::IsValidShortName(where.components[i])) return true;
    return false;
}

// How one word of the command line or of the variable went.
enum class Step { next, stop };

struct Reader {
    SettingsBlock& block;
    RunOptions& options;
    const HostEntryTypeOf& typeOf;
    ParsedArguments parsed;
    bool optionsEnded = false;

    Step Bad(std::string message) {
        parsed.action = CommandAction::badOption;
        parsed.messages.push_back(std::move(message));
        return Step::stop;
    }

    // An argument beginning with "-": false when it is no option.
    std::optional<Step> Option(std::string_view argument, bool inVariable) {
        if (optionsEnded || argument.size() < 2 || argument.front() != '-') return std::nullopt;
        constexpr std::string_view COLOR = "--color";
        if (argument == COLOR || argument.starts_with("--color=")) {
            const std::string_view when =
                argument.size() == COLOR.size() ? "always" : argument.substr(COLOR.size() + 1);
            if (when == "always" || when == "yes" || when == "force")
                parsed.color = ColorChoice::always;
            else if (when == "never" || when == "no" || when == "none")
                parsed.color = ColorChoice::never;
            else if (when == "auto" || when == "tty" || when == "if-tty")
                parsed.color = ColorChoice::automatic;
            else
                return Bad("invalid argument '" + std::string(when) +
                           "' for '--color': always, never or auto");
            return Step::next;
        }
        if (inVariable) {
            parsed.messages.push_back("LUMALST holds '" + std::string(argument) +
                                      "', ignored: only switches and --color are read there");
            return Step::next;
        }
        if (argument == "--") {
            optionsEnded = true;
            return Step::next;
        }
        if (argument == "--help" || argument == "-h") {
            parsed.action = CommandAction::help;
            return Step::stop;
        }
        if (argument == "--version") {
            parsed.action = CommandAction::version;
            return Step::stop;
        }
        return Bad("unknown option '" + std::string(argument) + "'");
    }

    Step Word(std::string_view argument, bool inVariable) {
        if (argument.empty()) return Step::next; // DOS never passes an empty argument
        if (const std::optional<Step> option = Option(argument, inVariable)) return *option;
        const bool slash = argument.front() == '/';
        if (slash && !IsHostPathArgument(argument, typeOf)) {
            for (char letter : argument.substr(0, ARGUMENT_MAX).substr(1)) {
                if (!ApplySwitch(letter, block, options, parsed)) return Step::stop;
            }
            return Step::next;
        }
        if (inVariable) {
            parsed.messages.push_back("LUMALST holds the path '" + std::string(argument) +
                                      "', ignored: only switches are read there");
            return Step::next;
        }
        parsed.paths.push_back({std::string(argument), slash});
        return Step::next;
    }
};

// The entry one of several relative arguments names. The shell's glob gives
// host names ("Long name.md", ".profile"), which are found as such; any
// other is taken as DOS would.
dos::Location EntryNamed(const dos::HostView& view, std::string_view text) {
    if (text.find_first_of("\\:") == std::string_view::npos && !view.WorkingHostPath().empty()) {
        const std::string onHost = view.WorkingHostPath() + "/" + std::string(text);
        if (sys::Stat(onHost.c_str()).Ok()) return view.LocateHostEntry(onHost);
    }
    return view.Resolve(text);
}

} // namespace

HostEntryType HostEntryTypeOnThisHost(std::string_view path) {
    const sys::Result<struct stat> status = sys::Stat(std::string(path).c_str());
    if (!status.Ok()) return HostEntryType::missing;
    return S_ISDIR(status.value.st_mode) ? HostEntryType::directory : HostEntryType::other;
}

bool IsHostPathArgument(std::string_view argument, const HostEntryTypeOf& typeOf) {
    if (argument == "/?") return false;
    // A character no switch group holds: a path, without asking the host.
    for (const char ch : argument)
        if (!IsSwitchCharacter(ch)) return true;
    if (typeOf(argument) != HostEntryType::missing) return true;
    // A typo made of switch letters in an existing directory ("/etc/rc").
    const std::size_t last = argument.rfind('/');
    return last > 0 && typeOf(argument.substr(0, last)) == HostEntryType::directory;
}

std::vector<std::string_view> SplitVariable(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\n", at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(text.find_first_of(" \t\n", start), text.size());
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

ParsedArguments ApplyArguments(std::span<const std::string_view> arguments, SettingsBlock& block,
                               RunOptions& options, const HostEntryTypeOf& typeOf,
                               std::span<const std::string_view> variable) {
    options.sortKey = SortKey::name;
    options.noSort = false;
    options.columns = 4;
    options.longNames = false;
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

    Reader reader{block, options, typeOf, {}};
    for (const std::string_view word : variable) {
        if (reader.Word(word, true) == Step::stop) return std::move(reader.parsed);
    }
    for (const std::string_view argument : arguments) {
        if (reader.Word(argument, false) == Step::stop) break;
    }
    return std::move(reader.parsed);
}

ListTarget BuildSearchTarget(const dos::HostView& view, std::string_view pathAndMask) {
    // What the host names itself is found as its host path is, and shown
    // by its 8.3 names.
    const auto asHostPath = [&](const std::string& hostPath) {
        ListTarget byHost = BuildHostSearchTarget(view, hostPath);
        byHost.given.assign(pathAndMask);
        return byHost;
    };
    if (const std::optional<std::string> hostPath = HostPathNamed(view, pathAndMask))
        return asHostPath(*hostPath);
    ListTarget target;
    target.given.assign(pathAndMask);
    dos::Location where = view.Resolve(pathAndMask);
    // Components found by their host names ("long dir name", or in another
    // case than the host's) are shown by their 8.3 names.
    if (where.hostDirectory && NamesByHostNames(where)) {
        const std::string_view named = where.LastComponent();
        if (named.empty()) return asHostPath(*where.hostDirectory);
        if (!HasWildcard(named)) {
            if (const std::optional<std::string> entry = view.HostPathOf(where))
                return asHostPath(*entry);
        } else {
            where = dos::HostView::WithMask(view.LocateHostDirectory(*where.hostDirectory),
                                            std::string(named));
        }
    }
    // A name (no mask) that is a directory lists that directory; any other
    // name must name something.
    const std::string_view last = where.LastComponent();
    if (!last.empty() && !HasWildcard(last)) {
        if (std::optional<dos::Location> directory = view.AsDirectory(where)) {
            where = std::move(*directory);
            target.directory = true;
        } else {
            target.mustMatch = true;
        }
    } else if (last.empty()) {
        target.directory = !pathAndMask.empty();
    }
    std::string mask = DosMaskOf(where.LastComponent());
    std::string hostMask = HostMaskOf(where.LastComponent());
    target.location =
        dos::HostView::WithMask(std::move(where), std::move(mask), std::move(hostMask));
    // Only a path that was given can be missing: a removed working
    // directory is listed empty, as ever.
    if (!pathAndMask.empty() && !target.location.hostDirectory) target.error = ENOENT;
    return target;
}

dos::Location BuildSearchLocation(const dos::HostView& view, std::string_view pathAndMask) {
    return BuildSearchTarget(view, pathAndMask).location;
}

ListTarget BuildHostSearchTarget(const dos::HostView& view, std::string_view hostPath) {
    ListTarget target;
    target.given.assign(hostPath);
    const std::string path(hostPath);
    const sys::Result<struct stat> status = sys::Stat(path.c_str());
    if (status.Ok() && S_ISDIR(status.value.st_mode)) {
        target.location = dos::HostView::WithMask(view.LocateHostDirectory(hostPath), "*.*");
        target.directory = true;
        // A directory that cannot be read is told now, by its own errno.
        const sys::Result<sys::FileDescriptor> opened =
            sys::Open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (!opened.Ok()) target.error = opened.error;
        return target;
    }
    // The last component and its directory, trailing slashes aside.
    std::string_view named = hostPath;
    while (named.size() > 1 && named.back() == '/') named.remove_suffix(1);
    const std::size_t slash = named.rfind('/');
    const std::string_view last = named.substr(slash + 1);
    if (!status.Ok() && HasWildcard(last)) {
        // A mask in its directory ('/usr/include/*.h'): what matches.
        const std::string directory(slash == 0 ? std::string_view("/") : named.substr(0, slash));
        const sys::Result<struct stat> parent = sys::Stat(directory.c_str());
        if (parent.Ok() && S_ISDIR(parent.value.st_mode)) {
            // Folded as the host names it matches are; a mask with
            // characters code page 437 lacks matches 8.3 names alone.
            const dos::Cp437Text folded = dos::Utf8ToCp437Upper(last, dos::InvalidBytes::lossy);
            const std::string mask = folded.lossless ? folded.text : UpperAscii(last);
            target.location =
                dos::HostView::WithMask(view.LocateHostDirectory(directory), DosMaskOf(mask),
                                        folded.lossless ? HostMaskOf(mask) : std::string());
            return target;
        }
        target.error = parent.Ok() ? ENOTDIR : parent.error;
    } else if (!status.Ok()) {
        target.error = status.error;
    }
    // A file's own 8.3 name is the mask: a name without an extension matches
    // only names without one.
    target.location = view.LocateHostEntry(hostPath);
    target.mustMatch = true;
    // A missing path's heading is taken from its text; where its directory
    // is missing too, the location has none, as for its DOS names.
    if (target.error != 0 && target.location.hostDirectory &&
        HostEntryTypeOnThisHost(*target.location.hostDirectory) != HostEntryType::directory)
        target.location.hostDirectory.reset();
    return target;
}

dos::Location BuildHostSearchLocation(const dos::HostView& view, std::string_view hostPath) {
    return BuildHostSearchTarget(view, hostPath).location;
}

std::vector<ListingPlan> PlanListings(const dos::HostView& view,
                                      const std::vector<PathArgument>& paths) {
    std::vector<ListTarget> targets;
    for (const PathArgument& path : paths) {
        targets.push_back(path.hostPath ? BuildHostSearchTarget(view, path.text)
                                        : BuildSearchTarget(view, path.text));
    }
    if (targets.empty()) targets.push_back(BuildSearchTarget(view, ""));
    std::vector<ListingPlan> plans;
    const bool eachListed =
        targets.size() == 1 || std::all_of(targets.begin(), targets.end(),
                                           [](const ListTarget& t) { return t.directory; });
    if (eachListed) {
        for (ListTarget& target : targets) plans.push_back({std::move(target), {}, {}});
        return plans;
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        ListTarget& target = targets[i];
        const PathArgument& path = paths[i];
        // The entry itself, a directory too, in the directory that holds it.
        dos::Location entry = target.location;
        if (target.error == 0 && !HasWildcard(path.text.substr(path.text.rfind('/') + 1)))
            entry = path.hostPath ? view.LocateHostEntry(path.text) : EntryNamed(view, path.text);
        const std::string name(entry.LastComponent());
        if (target.error != 0 || name.empty()) {
            plans.push_back({std::move(target), {}, {}}); // told, or listed, on its own
            continue;
        }
        dos::Location directory = std::move(entry);
        directory.components.pop_back();
        directory.trailingBackslash = !directory.components.empty();
        const std::string heading = directory.DosPath();
        auto plan = std::find_if(plans.begin(), plans.end(), [&heading](const ListingPlan& p) {
            return !p.keep.Empty() && p.target.location.DosPath() == heading;
        });
        if (plan == plans.end()) {
            ListTarget whole;
            whole.given = path.text;
            // The heading names the directory alone: no mask that claims
            // more than is listed.
            whole.location = std::move(directory);
            plans.push_back({std::move(whole), {}, {}});
            plan = plans.end() - 1;
        }
        plan->keep.Add(name);
        if (!HasWildcard(name)) plan->names.push_back({path.text, name});
    }
    return plans;
}

CommandLine ReadCommandLine(const HostViewSource& view, int argc, const char* const* argv,
                            std::string_view variable, SettingsBlock& block, RunOptions& options) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const std::vector<std::string_view> words = SplitVariable(variable);
    CommandLine line{ApplyArguments(arguments, block, options, HostEntryTypeOnThisHost, words), {}};
    if (line.parsed.action != CommandAction::list) return line;
    line.listings = PlanListings(view(), line.parsed.paths);
    options.location = line.listings.front().target.location;
    options.searchSpec = options.location.DosPath();
    return line;
}

CommandAction ParseCommandLine(const HostViewSource& view, int argc, const char* const* argv,
                               SettingsBlock& block, RunOptions& options) {
    return ReadCommandLine(view, argc, argv, {}, block, options).parsed.action;
}

} // namespace luma::lister
