/*
 * Checks the help screen cell by cell on a headless console, at the default width and at 40
 * columns. WriteHelpScreen draws into the console, then ExpectRow compares a row's coloured
 * segments and the attribute filling its rest. Rows passed to ExpectRow count from 0, while
 * CursorRow counts from 1. The last test checks the line count and lengths without drawing.
 */
#include "lister/help_screen.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "screen_check.h"

using namespace luma;
using namespace luma::lister;
using namespace luma::lister::testing;

TEST(HelpScreen, TwentyOneLinesInTheirColours) {
    console::Console out;
    out.StartHeadless(25, 1, false);
    WriteHelpScreen(out);
    // Each row's rest in the attribute in force at its line end.
    ExpectRow(out, 0, {{"Lumalister ", 0x0E}, {"3.00", 0x0C}}, 0x0C);
    ExpectRow(out, 1, {{MAKER_NOTICE, 0x0B}}, 0x0B);
    ExpectRow(out, 2, {}, 0x0B);
    ExpectRow(out, 3, {{"Available Options:", 0x0D}}, 0x0D);
    const char* options[] = {
        "/C = Clear the screen (Toggles)",
        "/D = Directories first (Toggles)",
        "/H = Show Hidden files (Toggles)",
        "/I = Drive Information",
        "/P = Pause after each screen (Toggles)",
        "/R = Redirect output to file \"LUMALST.OUT\"",
        "/N = No Sort",
        "/F = Sort by FileName",
        "/E = Sort by Extension",
        "/S = Sort by File Size",
        "/T = Sort by File Date & Time",
        "/2 = 2 Columns (File,Size,Date,Time)",
        "/3 = 3 Columns (File,Size,Attr)",
        "/4 = 4 Columns (File,Size)",
        "/6 = 6 Columns (File)",
        "/X = Long names (File,Size,Date,Time,Attr,Name)",
    };
    for (int i = 0; i < 16; ++i) {
        const std::string text = options[i];
        // The switch letter and its slash are red, the rest white: option 5, "/R", is expected on
        // row 4 + 5 = 9.
        ExpectRow(out, 4 + i, {{"    " + text.substr(0, 2), 0x0C}, {text.substr(2), 0x0F}}, 0x0F);
    }
    ExpectRow(out, 20, {{"    --help  --version  --color=WHEN  --", 0x0F}}, 0x0F);
    // The last line end leads here, so this row is blank in 0x0F, still in force, and not in the
    // default attribute.
    ExpectRow(out, 21, {}, 0x0F);
    ExpectBlankRowsFrom(out, 22);
    EXPECT_EQ(out.CursorRow(), 22);
}

// A 40-column screen: each of the twenty-one lines on its own row, the
// longer ones cut at the edge.
TEST(HelpScreen, ANarrowScreenCutsTheLongerLines) {
    console::Console out;
    out.StartHeadless(25, 1, false, 40);
    WriteHelpScreen(out);
    ExpectRow(out, 1, {{std::string(MAKER_NOTICE).substr(0, 40), 0x0B}}, 0x0B, 40);
    // Four blanks and "/R" take 6 cells, leaving 34 of the 40 for the description.
    ExpectRow(out, 9, {{"    /R", 0x0C}, {" = Redirect output to file \"LUMALS", 0x0F}}, 0x0F, 40);
    ExpectRow(out, 18, {{"    /6", 0x0C}, {" = 6 Columns (File)", 0x0F}}, 0x0F, 40);
    ExpectRow(out, 19, {{"    /X", 0x0C}, {" = Long names (File,Size,Date,Time", 0x0F}}, 0x0F, 40);
    // At 39 characters this line still fits whole.
    ExpectRow(out, 20, {{"    --help  --version  --color=WHEN  --", 0x0F}}, 0x0F, 40);
    // The same row as on the wide screen: a wrapped line would have pushed the cursor further
    // down.
    EXPECT_EQ(out.CursorRow(), 22);
    // Cutting must not outlast the help screen, or later output would be cut too.
    EXPECT_FALSE(out.CuttingLines());
}

TEST(HelpScreen, NoticeFitsOnOneLine) {
    EXPECT_LT(std::string_view(MAKER_NOTICE).size(), 80u);
    EXPECT_EQ(HelpLines().size(), 21u);
    // Every line and the cursor under them fit a 25-row screen, with the
    // shell's prompt.
    EXPECT_LE(HelpLines().size() + 2, 25u);
}
