/*
 * Holds the help text as a constant table and writes it to a console in table order, each row
 * carrying its own two colours. The writer reads the table through the same span that callers get,
 * so a change to a row shows in both.
 */
#include "lister/help_screen.h"

#include <array>

#include "lister/console_output.h"

namespace luma::lister {

namespace {
constexpr std::uint8_t KEY = 0x0C;
constexpr std::uint8_t TEXT = 0x0F;

// The size must match the rows: one too many does not compile, one too few leaves an empty row
// that prints as a blank line.
constexpr std::array<HelpLine, 21> HELP_LINES = {{
    {TITLE_MARKED, 0x0C, 0x0E},
    {MAKER_NOTICE, 0x0B, 0x0B},
    {"", 0, 0},
    {"Available Options:", 0x0D, 0x0D},
    {"~    /C~ = Clear the screen (Toggles)", KEY, TEXT},
    {"~    /D~ = Directories first (Toggles)", KEY, TEXT},
    {"~    /H~ = Show Hidden files (Toggles)", KEY, TEXT},
    {"~    /I~ = Drive Information", KEY, TEXT},
    {"~    /P~ = Pause after each screen (Toggles)", KEY, TEXT},
    {"~    /R~ = Redirect output to file \"LUMALST.OUT\"", KEY, TEXT},
    {"~    /N~ = No Sort", KEY, TEXT},
    {"~    /F~ = Sort by FileName", KEY, TEXT},
    {"~    /E~ = Sort by Extension", KEY, TEXT},
    {"~    /S~ = Sort by File Size", KEY, TEXT},
    {"~    /T~ = Sort by File Date & Time", KEY, TEXT},
    {"~    /2~ = 2 Columns (File,Size,Date,Time)", KEY, TEXT},
    {"~    /3~ = 3 Columns (File,Size,Attr)", KEY, TEXT},
    {"~    /4~ = 4 Columns (File,Size)", KEY, TEXT},
    {"~    /6~ = 6 Columns (File)", KEY, TEXT},
    {"~    /X~ = Long names (File,Size,Date,Time,Attr,Name)", KEY, TEXT},
    // The host's own options, as its shell writes them.
    {"    --help  --version  --color=WHEN  --", TEXT, TEXT},
}};
} // namespace

// The span views static storage, so it stays valid after the call.
std::span<const HelpLine> HelpLines() {
    return HELP_LINES;
}

void WriteHelpScreen(console::Console& out) {
    // Must outlive the loop, so that the cut holds for each line.
    const NarrowLinesCut cut(out);
    for (const HelpLine& line : HelpLines()) {
        // An empty row's colours are never used, hence its zeros.
        if (line.text.empty())
            out.LineEnd();
        else
            WriteMarked(out, line.text, line.marked, line.plain, true);
    }
}

// Sets no colour itself, unlike the help rows.
void WriteVersionLine(console::Console& out) {
    out.Write(VERSION_LINE);
    out.LineEnd();
}

} // namespace luma::lister
