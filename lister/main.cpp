// lumalst: the colour directory lister. The run is put together here, and
// only here does it end: every step returns how it went, and main turns that
// into the exit code (0; 2 for a path that cannot be listed or a bad option;
// 101, 2-5, 203; 255 comes from Ctrl-C).
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "common/settings_file.h"
#include "common/system.h"
#include "console/console.h"
#include "console/runtime_error.h"
#include "dos/drives.h"
#include "dos/host_view.h"
#include "lister/command_line.h"
#include "lister/console_output.h"
#include "lister/drive_report.h"
#include "lister/help_screen.h"
#include "lister/listing.h"
#include "lister/review.h"
#include "lister/run.h"
#include "lister/scan.h"
#include "lister/screen_rows.h"
#include "lister/settings_load.h"
#include "lister/sort.h"

using namespace luma;
using enum luma::DefaultsByte;
using namespace luma::lister;

namespace {

// Kept for the whole run: the records live until the program ends.
constinit DirectoryListing listing;
console::Console* runConsole = nullptr;

int RuntimeErrorEnd(console::Console& out, console::RuntimeError error) {
    out.ReportRuntimeError(error);
    return console::RuntimeErrorNumber(error);
}

// Lack of memory can strike anywhere; it ends the run at once, as run-time
// error 203.
void OnOutOfMemory() {
    if (runConsole != nullptr) {
        runConsole->ReportRuntimeError(console::RuntimeError::outOfMemory);
    } else {
        console::WriteRuntimeErrorLine(STDERR_FILENO, console::RuntimeError::outOfMemory);
    }
    sys::ExitNow(console::RuntimeErrorNumber(console::RuntimeError::outOfMemory));
}

// A path that cannot be listed, or a bad option: ls's status.
constexpr int TROUBLE_STATUS = 2;

// One line on standard error, after the program's name, as the shell's
// tools write them.
void ReportLine(std::string_view text, bool named = true) {
    std::string line = named ? "lumalst: " : "";
    line += text;
    line += '\n';
    (void)sys::WriteAll(STDERR_FILENO, line.data(), line.size()); // nowhere else to tell
}

int Finish(ListerRun& run, Outcome outcome) {
    if (outcome == Outcome::writeFailed)
        return RuntimeErrorEnd(run.out, console::RuntimeError::diskWrite);
    return EndRun(run.out);
}

// Each planned listing in turn; the arguments that cannot be listed go
// into `unlisted`, as their error lines. Returns the run's end.
int ListEach(ListerRun& run, std::vector<ListingPlan>& plans, const HostViewSource& view,
             std::vector<std::string>& unlisted) {
    RunOptions& options = run.options;
    const SettingsBlock& settings = run.settings;
    bool shown = false;  // a listing was written
    bool listed = false; // one with entries, for review mode
    for (std::size_t i = 0; i < plans.size(); ++i) {
        ListingPlan& plan = plans[i];
        const ListTarget& target = plan.target;
        options.location = target.location;
        options.searchSpec = options.location.DosPath();
        const bool named = !plan.keep.Empty();
        // A path that cannot be listed is searched all the same: its
        // drive's label heads the "No Files" footer. Named entries are
        // shown hidden or not: the user named them.
        const bool arranged =
            ScanDirectory(view(),
                          named ? dos::HostView::WithMask(target.location, "*.*") : target.location,
                          named || settings.On(showHidden), listing, DatesNeeded(options),
                          named ? &plan.keep : nullptr, options.longNames,
                          settings.On(showVolumeLabel) ? VolumeLabel::read
                                                       : VolumeLabel::skipped) == ScanResult::ok &&
            SortListing(listing.table, options, settings.On(directoriesFirst)) &&
            (settings[listOrder] == 1 || ArrangeDownColumns(listing.table, ShownColumns(run)));
        if (!arranged) return RuntimeErrorEnd(run.out, console::RuntimeError::outOfMemory);
        const bool found = listing.table.entryCount > 0;
        const std::size_t toldBefore = unlisted.size();
        const auto cannotAccess = [&unlisted](const std::string& given, int error) {
            unlisted.push_back("cannot access '" + given + "': " + std::strerror(error));
        };
        if (target.error != 0 || (target.mustMatch && !found))
            cannotAccess(target.given, target.error != 0 ? target.error : ENOENT);
        for (const NamedName& name : plan.names)
            if (!plan.keep.Found(name.name)) cannotAccess(name.given, ENOENT);
        if (unlisted.size() > toldBefore && !found) {
            // No "No Files" block of its own among others, unless nothing
            // is listed at all; with /R nothing, so that a typo never
            // creates the file.
            if (options.redirect || shown || i + 1 < plans.size()) continue;
        }
        // After the scan, so that a new LUMALST.OUT is not listed itself.
        if (options.redirect && !run.out.BoundToFile()) {
            if (const DosError error = OpenRedirectFile(view(), run.out); error != DosError::none)
                return RuntimeErrorEnd(run.out, console::RuntimeErrorOf(error));
        }
        const Outcome outcome = WriteListing(run, listing);
        if (outcome == Outcome::quit || outcome == Outcome::writeFailed)
            return Finish(run, outcome);
        shown = true;
        listed = listed || outcome == Outcome::done;
        // The screen is cleared once, before the first listing: the others
        // follow it.
        run.settings[clearScreen] = 1;
    }
    return listed ? FinishRun(run) : Finish(run, Outcome::empty);
}

} // namespace

int main(int argc, char** argv) {
    // A large listing takes and frees megabytes in turn (the directory
    // read, the records, the sort's keys, the output buffer). Kept in the
    // heap instead of mapped and unmapped each time, what one step frees
    // serves the next without fresh page faults (100,000 entries: 1,300
    // fewer, each some 2 us).
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    // The directory reader's workers allocate nothing; one arena for all
    // threads spares each of them the 64 MiB heap its first free would map
    // (and the process the unmapping at its end).
    mallopt(M_ARENA_MAX, 1);
    std::set_new_handler(OnOutOfMemory);
    console::Console console;
    runConsole = &console;
    // The listing goes where standard output goes: to the terminal's screen,
    // or as plain text into a pipe or a file.
    if (sys::IsTerminal(STDOUT_FILENO))
        console.Start();
    else
        console.StartPlain();
    ListerRun run(console);
    run.options.screenRows = ScreenRowCount(console);
    console.HideCursor();
    // Its own block, then the settings files, then LUMALST and the
    // arguments. A settings file only ever adds lines to standard error.
    run.settings = LoadSettings();
    std::vector<std::string> settingsMessages;
    ApplySettingsFiles(run.settings, SettingsFilePathsFromEnvironment(), settingsMessages);

    // The DOS view of the host, taken once for the whole run, and only when
    // the run lists: the help and the version line do without it.
    std::optional<dos::HostView> host;
    const auto takeHostView = [&host]() -> const dos::HostView& {
        if (!host) host.emplace(dos::HostView::FromHost());
        return *host;
    };
    const char* variable = std::getenv("LUMALST");
    CommandLine line = ReadCommandLine(
        takeHostView, argc, argv, variable == nullptr ? "" : variable, run.settings, run.options);
    // no-color.org: set and not empty means no colour sequences, unless the
    // command line asks for them.
    const char* noColor = std::getenv("NO_COLOR");
    switch (line.parsed.color) {
    case ColorChoice::automatic: console.UseColors(noColor == nullptr || *noColor == '\0'); break;
    case ColorChoice::always: console.UseColorsEverywhere(); break;
    case ColorChoice::never: console.UseColors(false); break;
    }
    std::vector<std::string> unlisted;
    int ended = 0;
    switch (line.parsed.action) {
    case CommandAction::badOption: ended = EndRun(console); break;
    case CommandAction::help:
        WriteHelpScreen(console);
        ended = Finish(run, Outcome::done);
        break;
    case CommandAction::version:
        WriteVersionLine(console);
        ended = Finish(run, Outcome::done);
        break;
    case CommandAction::driveReport: {
        // The report asks the drive table alone; the working directory's
        // place is never taken.
        const dos::HostDrives drives;
        ended = Finish(run, WriteDriveReport(run, HostDriveQueries(drives)));
        break;
    }
    case CommandAction::list: ended = ListEach(run, line.listings, takeHostView, unlisted); break;
    }
    // Told once the terminal is as it was: in raw mode the lines would not
    // begin at the left.
    for (const std::string& message : settingsMessages) ReportLine(message);
    for (const std::string& message : line.parsed.messages) ReportLine(message);
    if (line.parsed.action == CommandAction::badOption)
        ReportLine("Try 'lumalst --help' for more information.", false);
    for (const std::string& text : unlisted) ReportLine(text);
    if (ended != 0) return ended;
    return line.parsed.action == CommandAction::badOption || !unlisted.empty() ? TROUBLE_STATUS : 0;
}
