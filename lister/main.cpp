// lumalst: the colour directory lister. The run is put together here, and
// only here does it end: every step returns how it went, and main turns that
// into the exit code (0, 101, 2-5, 203; 255 comes from Ctrl-C).
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <optional>
#include <string>
#include <unistd.h>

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
        const std::string message =
            console::RuntimeErrorMessage(console::RuntimeError::outOfMemory) + "\n";
        (void)sys::WriteAll(2, message.data(), message.size());
    }
    sys::ExitNow(console::RuntimeErrorNumber(console::RuntimeError::outOfMemory));
}

int Finish(ListerRun& run, Outcome outcome) {
    if (outcome == Outcome::writeFailed)
        return RuntimeErrorEnd(run.out, console::RuntimeError::diskWrite);
    return EndRun(run.out);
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
    // no-color.org: set and not empty means no colour sequences.
    const char* noColor = std::getenv("NO_COLOR");
    console.UseColors(noColor == nullptr || *noColor == '\0');
    ListerRun run(console);
    run.options.screenRows = ScreenRowCount(console);
    console.HideCursor();
    run.settings = LoadSettings();

    // The DOS view of the host, taken once for the whole run, and only when
    // the run lists: the help and the version line do without it.
    std::optional<dos::HostView> host;
    const auto takeHostView = [&host]() -> const dos::HostView& {
        if (!host) host.emplace(dos::HostView::FromHost());
        return *host;
    };
    switch (ParseCommandLine(takeHostView, argc, argv, run.settings, run.options)) {
    case CommandAction::help: WriteHelpScreen(console); return Finish(run, Outcome::done);
    case CommandAction::version: WriteVersionLine(console); return Finish(run, Outcome::done);
    case CommandAction::driveReport: {
        // The report asks the drive table alone; the working directory's
        // place is never taken.
        const dos::HostDrives drives;
        return Finish(run, WriteDriveReport(run, HostDriveQueries(drives)));
    }
    case CommandAction::list: break;
    }

    const RunOptions& options = run.options;
    const SettingsBlock& settings = run.settings;
    const bool arranged =
        ScanDirectory(takeHostView(), options.location, settings.On(showHidden), listing,
                      DatesNeeded(options)) == ScanResult::ok &&
        (options.noSort ||
         SortEntries(listing.table, options.sortKey, settings.On(directoriesFirst))) &&
        (settings[listOrder] == 1 || ArrangeDownColumns(listing.table, options.columns));
    if (!arranged) return RuntimeErrorEnd(console, console::RuntimeError::outOfMemory);
    // After the scan, so that a new LUMALST.OUT is not listed itself.
    if (options.redirect) {
        if (const DosError error = OpenRedirectFile(takeHostView(), console);
            error != DosError::none)
            return RuntimeErrorEnd(console, console::RuntimeErrorOf(error));
    }
    const Outcome listed = WriteListing(run, listing);
    if (listed == Outcome::done) return FinishRun(run);
    return Finish(run, listed);
}
