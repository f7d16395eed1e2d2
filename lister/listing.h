// The listing: heading, entries in 2, 3, 4 or 6 columns, closing rule and
// footer, on the screen or in the redirect file.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/settings_block.h"
#include "lister/disk_figures.h"
#include "lister/entry_format.h"
#include "lister/number_text.h"
#include "lister/run.h"
#include "lister/scan.h"

namespace luma::lister {

inline constexpr char REDIRECT_FILE_NAME[] = "LUMALST.OUT";

// The free bytes of the file system the listed location is on, as
// LocationFree gives them.
using DiskFreeFunction = std::int64_t (*)(const dos::Location& where);

// Binds the output to LUMALST.OUT in the view's working directory: appended
// to when it exists (hidden or not), else created; anything there that is not
// a regular file is refused. Returns 0 or the run-time error number of a
// failed open (3 when the working directory was removed). main does this,
// once, after the scan, when the run redirects.
DosError OpenRedirectFile(const dos::HostView& view, console::Console& out);

// Writes the listing of `listing` to the run's output. empty when there
// were no entries (the footer is written; the caller ends the run without
// review mode), quit when the user chose to stop at a prompt, writeFailed
// once the output failed.
Outcome WriteListing(ListerRun& run, const DirectoryListing& listing,
                     DiskFreeFunction diskFree = LocationFree);

// The columns the width of the run's output takes: the screen's, or 80 for
// the redirect file.
int OutputWidth(const ListerRun& run);
// How many of the layout's columns the run's listing shows side by side
// (ColumnsThatFit at the output's width); the entries are arranged for them.
int ShownColumns(const ListerRun& run);

// The footer lines: totals and volume label as the settings ask, cut at the
// edge of a screen narrower than 80 columns. Returns how many lines it wrote.
int WriteFooter(console::Console& out, const DirectoryListing& listing,
                const SettingsBlock& settings, ByteTotal totalSize, std::int64_t diskFree);

// The colour of an entry's name (by kind, then by the extension table)
// becomes the current colour.
void SetEntryColor(console::Console& out, const EntryRecord& entry, std::string_view extension,
                   const SettingsBlock& settings, const ExtensionColorTable& extensionColors);

} // namespace luma::lister
