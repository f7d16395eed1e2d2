// lumalst: the colour directory lister.
#include "console/console.h"
#include "console/runtime_error.h"
#include "lister/command_line.h"
#include "lister/console_output.h"
#include "lister/drive_report.h"
#include "lister/help_screen.h"
#include "lister/listing.h"
#include "lister/paging.h"
#include "lister/review.h"
#include "lister/scan.h"
#include "lister/screen_rows.h"
#include "lister/settings_load.h"
#include "lister/sort.h"

using namespace luma;
using namespace luma::lister;

namespace {
// Kept for the whole run: the records live until the program ends.
constinit DirectoryListing listing;
} // namespace

int main(int argc, char** argv) {
    console::TheConsole().Start();
    ResetPaging();
    RunOptions options;
    options.screenRows = ScreenRowCount();
    HideCursor();
    SettingsBlock settings = LoadSettings();

    switch (ParseCommandLine(argc, argv, settings, options)) {
    case CommandAction::help: WriteHelpScreen(); EndRun();
    case CommandAction::driveReport: DriveReport(options, settings);
    case CommandAction::list: break;
    }

    const bool arranged =
        ScanDirectory(options.searchSpec, settings.On(showHidden), listing, DatesNeeded(options)) ==
            ScanResult::ok &&
        (options.noSort ||
         SortEntries(listing.table, options.sortKey, settings.On(directoriesFirst))) &&
        (settings[listOrder] == 1 || ArrangeDownColumns(listing.table, options.columns));
    if (!arranged) Output().RuntimeError(console::ERROR_OUT_OF_MEMORY);
    if (!WriteListing(listing, options, settings)) EndRun();
    FinishRun(options, settings);
}
