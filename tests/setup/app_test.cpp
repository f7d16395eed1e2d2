// The setup program's spine on the headless driver: title lines, status line
// hints, the menu dialog, start-up, Save Settings and Exit.
#include "setup/commands.h"
#include "setup/default_colors.h"
#include "setup/extensions_editor.h"
#include "setup/menu_dialog.h"
#include "setup/options_dialog.h"
#include "setup_fixture.h"
#include "ui/button.h"
#include "ui/keys.h"

#include <functional>
#include <string>

using namespace luma;
using enum luma::DefaultsByte;
using namespace luma::setup;
using namespace luma::setup::testing;
using ui::KB_DOWN;
using ui::KB_ENTER;
using ui::KB_ESC;
using ui::KB_LEFT;
using ui::KB_RIGHT;
using ui::KB_UP;

namespace {

// Gives "(none)" both when the current view is no button and when the menu lacks the focus, so a
// test that expects a title also proves that the menu holds the focus.
std::string FocusedMenuButton(SetupApp& app) {
    auto* b = dynamic_cast<ui::Button*>(app.menu()->current());
    return b && app.menu()->focused() ? b->title() : std::string("(none)");
}

} // namespace

TEST_F(SetupFixture, TitleLinesUseTheirFixedAttributes) {
    driver.then([] {});
    Start();
    Run();
    EXPECT_EQ(At(27, 0).ch, ' ');
    EXPECT_EQ(driver.text(28, 0, 19), "Lumalister Version ");
    EXPECT_EQ(driver.text(47, 0, 4), "3.00");
    // The name starts at column 28 and its 19 characters end at 46, so the version takes columns
    // 47 to 50, the four cells of row 0 that carry 0x74.
    for (int x = 0; x < 80; ++x) {
        EXPECT_EQ(At(x, 0).attr, x >= 47 && x <= 50 ? 0x74 : 0x71) << x;
        EXPECT_EQ(At(x, 1).attr, 0x70) << x;
    }
    EXPECT_EQ(Row(0).find('~'), std::string::npos);
    EXPECT_EQ(Row(1).find('~'), std::string::npos);
    EXPECT_EQ(Row(1).find('\3'), std::string::npos);
}

TEST_F(SetupFixture, MenuDialogPlaceAndFirstFocus) {
    std::string focused;
    driver.then([&] { focused = FocusedMenuButton(*app); });
    Start();
    Run();
    EXPECT_EQ(focused, "Extensions & Colors");
    // 28 by 15, centred on the desktop (rows 1 to 23).
    const ui::Rect b = app->menu()->bounds();
    EXPECT_EQ(b.width(), 28);
    EXPECT_EQ(b.height(), 15);
    // Across, (80 - 28) / 2 = 26. Down, (23 - 15) / 2 = 4, plus 1 because the desktop starts on
    // screen row 1, gives 5.
    EXPECT_EQ(app->menu()->origin(), (ui::Point{26, 5}));
    EXPECT_TRUE(Shows(" Setup Menu "));
    EXPECT_EQ(app->menu()->children().size(), 5u);
}

// The table is one running session: each key acts on the button that the key before it reached.
// Down, Right and Tab step forward, Up, Left and Shift+Tab step back, and both directions wrap, so
// the first Up goes from Extensions & Colors to Exit. A row put in the middle changes what later
// rows must expect.
TEST_F(SetupFixture, MenuArrowsWrapAndEscapeDoesNothing) {
    struct Case {
        std::uint16_t key;
        const char* focused;
    } cases[] = {
        {KB_UP, "Exit"},
        {KB_DOWN, "Extensions & Colors"},
        {KB_RIGHT, "Default Colors"},
        {KB_LEFT, "Extensions & Colors"},
        {KB_LEFT, "Exit"},
        {KB_UP, "Save Settings"},
        {KB_UP, "Default Options"},
        {KB_DOWN, "Save Settings"},
        {KB_DOWN, "Exit"},
        {KB_RIGHT, "Extensions & Colors"},
        {KB_ESC, "Extensions & Colors"},
        {ui::KB_TAB, "Default Colors"},
        {ui::KB_SHIFT_TAB, "Extensions & Colors"},
    };
    std::vector<std::string> seen;
    // Keys and callbacks are only queued here and run in this order later. The callback looks app
    // up at that time, so the script can be written before Start().
    for (const Case& c : cases)
        driver.key(c.key).then([&] { seen.push_back(FocusedMenuButton(*app)); });
    Start();
    Run();
    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cases[i].focused) << i;
    EXPECT_TRUE(app->menu()->visible());
}

TEST_F(SetupFixture, EnterOnEachMenuButton) {
    struct Seen {
        bool menuVisible = true;
        bool extensions = false, colors = false, preview = false, options = false;
        bool saved = false;
    };
    std::vector<Seen> seen;
    // Records which windows exist at one moment of the script. The looks come in pairs, so
    // seen[2k] is the state with a button's window open and seen[2k + 1] the state after closing
    // it: seen[4] and seen[5] belong to Default Options.
    auto look = [&] {
        Seen s;
        s.menuVisible = app->menu()->visible();
        s.extensions = app->extensionsEditor() != nullptr;
        s.colors = app->colorsDialog() != nullptr;
        s.preview = app->preview() != nullptr;
        for (const auto& w : app->desktop()->children())
            if (dynamic_cast<OptionsDialog*>(w.get())) s.options = true;
        s.saved = Shows("Configuration Saved!");
        seen.push_back(s);
    };
    // Closing a window gives the focus back to the menu button that opened it, so one Down reaches
    // the next button. If the focus were reset instead, the later steps would open the wrong
    // windows.
    driver.key(KB_ENTER).then(look).key(KB_ESC).then(look);                // Extensions & Colors
    driver.key(KB_DOWN).key(KB_ENTER).then(look).key(KB_ESC).then(look);   // Default Colors
    driver.key(KB_DOWN).key(KB_ENTER).then(look).key(KB_ESC).then(look);   // Default Options
    driver.key(KB_DOWN).key(KB_ENTER).then(look).key(KB_ENTER).then(look); // Save Settings
    bool quitSeen = false;
    driver.key(KB_DOWN).key(KB_ENTER).then([&] { quitSeen = true; }); // Exit
    Start();
    Run();
    EXPECT_FALSE(quitSeen) << "Exit ends the event loop at once";
    // The callback behind Exit is still queued, which shows that the loop ended through Exit and
    // not because the script ran out.
    EXPECT_FALSE(driver.scriptDone());
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_FALSE(seen[0].menuVisible);
    EXPECT_TRUE(seen[0].extensions);
    EXPECT_TRUE(seen[1].menuVisible && !seen[1].extensions);
    EXPECT_FALSE(seen[2].menuVisible);
    EXPECT_TRUE(seen[2].colors && seen[2].preview);
    EXPECT_TRUE(seen[3].menuVisible && !seen[3].colors && !seen[3].preview);
    EXPECT_FALSE(seen[4].menuVisible);
    EXPECT_TRUE(seen[4].options);
    EXPECT_TRUE(seen[5].menuVisible && !seen[5].options);
    EXPECT_TRUE(seen[6].saved);
    EXPECT_TRUE(seen[7].menuVisible && !seen[7].saved);
    EXPECT_EQ(FocusedMenuButton(*app), "Exit");
}

// One session walks through the windows and compares the whole status text in each, spaces
// included: the colours dialog has "Enter = Accept" where the other hints have "Enter= Accept".
TEST_F(SetupFixture, StatusLineHintSetOfEveryHelpContext) {
    std::vector<std::string> texts;
    std::vector<std::uint8_t> firstAttrs; // attribute of the first hint's highlight
    auto look = [&] {
        texts.push_back(StatusText());
        firstAttrs.push_back(At(1, 24).attr);
    };
    driver.then(look);               // menu (0)
    driver.key(KB_ENTER).then(look); // ExtensionsEditor (100)
    driver.key(KB_ENTER).then(look); // ExtensionEntryDialog (200)
    driver.key(KB_ENTER).then(look); // ColorPicker (200)
    // The entry dialog was already closed when the picker opened, so two Escapes suffice, one for
    // the picker and one for the editor. Down then goes on to Default Colors.
    driver.key(KB_ESC).key(KB_ESC).key(KB_DOWN);
    driver.key(KB_ENTER).then(look); // DefaultColorsDialog (500)
    driver.click(10, 5).then(look);  // ColorPreview (400), focused by a click
    // Escape there closes the preview alone; a click on the dialog's frame
    // focuses it again, and Escape closes it.
    driver.key(KB_ESC).click(2, 13).key(KB_ESC);
    driver.key(KB_DOWN).key(KB_ENTER).then(look); // default options dialog (300)
    Start();
    Run();
    // Code page 437 draws these four bytes as the left, right, up and down arrows.
    const std::string move = "\x1B\x1A\x18\x19 = Move";
    const std::vector<std::string> expected = {
        " Enter= Accept",
        " Enter= Accept  Escape= Close",
        " Enter= Accept  Escape= Cancel",
        " Enter= Accept  Escape= Cancel",
        " " + move + "  Enter = Accept  Escape= Close",
        " Enter= Accept  Escape= Close",
        " " + move + "  SpaceBar= Mark  Escape= Close",
    };
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], expected[i]) << i;
    for (std::size_t i = 0; i < firstAttrs.size(); ++i) EXPECT_EQ(firstAttrs[i], 0x74) << i;
}

// An empty argument makes start() run the file-name dialog itself, so the script is used up inside
// start() and Run() is not needed. Escape there makes start() return false.
TEST_F(SetupFixture, FileNameDialogHintsAndNoHintsOutsideTheRanges) {
    // Help context 50: the file-name dialog, seen before any file is open.
    std::string status, prefilled;
    driver.then([&] {
        status = StatusText();
        const ui::Point p = Find("LUMALST.EXE");
        prefilled = p.x >= 0 ? driver.text(p.x, p.y, 11) : "";
    });
    driver.key(KB_ESC);
    app = std::make_unique<SetupApp>(driver, file, view);
    EXPECT_FALSE(app->start(""));
    EXPECT_EQ(status, " Enter= Accept  Escape= Cancel");
    EXPECT_EQ(prefilled, "LUMALST.EXE");
    EXPECT_TRUE(file.Path().empty()) << "nothing was opened";

    // Neither number belongs to a window seen here: 20 lies between the menu's 0 and this dialog's
    // 50, and 600 lies above the 500 of the colours dialog. Hints of an earlier context must not
    // stay on the line.
    app->statusLine()->update(20);
    EXPECT_TRUE(app->statusLine()->items().empty());
    app->statusLine()->update(600);
    EXPECT_TRUE(app->statusLine()->items().empty());
}

// The error box runs inside start(), which returns false once Enter has closed it. The used-up
// script shows that the box took that key.
TEST_F(SetupFixture, MissingFileShowsFileNotFound) {
    bool shown = false;
    std::string title;
    driver.then([&] {
        shown = Shows("File Not Found!");
        title = Shows(" Error ") ? "Error" : "";
    });
    driver.key(KB_ENTER);
    app = std::make_unique<SetupApp>(driver, file, view);
    EXPECT_FALSE(app->start(path + "_missing"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(title, "Error");
    EXPECT_TRUE(driver.scriptDone());
}

TEST_F(SetupFixture, ForeignFileIsRefusedAndLeftAlone) {
    std::vector<std::uint8_t> foreign(30000, 0x41);
    WriteFile(path, foreign);
    bool shown = false;
    driver.then([&] { shown = Shows("Not A Lumalister File!"); }).key(KB_ENTER);
    app = std::make_unique<SetupApp>(driver, file, view);
    EXPECT_FALSE(app->start(path));
    EXPECT_TRUE(shown);
    EXPECT_EQ(ReadFile(path), foreign);
}

// Names longer than the dialog's 40 characters are used whole: a cut name
// may be another file, which must then stay untouched.
TEST_F(SetupFixture, LongNamesAreUsedWhole) {
    const std::string dir = ::testing::TempDir();
    struct Case {
        const char* what;
        std::size_t length; // of the whole path
        bool exists;
    } cases[] = {
        {"41 characters", 41, true},
        {"200 characters", 200, true},
        {"a 40-character prefix and more, no such file", 61, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string prefix = dir + "lumaset_long_" + std::to_string(::getpid()) + "_";
        // Must hold before the next line, where 40 - prefix.size() is unsigned: a prefix of 41
        // characters would give a huge count instead of -1.
        ASSERT_LT(prefix.size(), 40u) << "temp dir too long for this test";
        prefix += std::string(40 - prefix.size(), 'p');
        const std::string name = prefix + std::string(c.length - 40, 'q');
        const std::vector<std::uint8_t> prefixBytes = ListerImage(ShippedSettings());
        // A valid image stands at the 40-character name too. A path cut to 40 would therefore open
        // without an error, and only the later checks on the path and on both files could reveal
        // it.
        WriteFile(prefix, prefixBytes);
        if (c.exists) WriteFile(name, ListerImage(ShippedSettings()));
        bool notFound = false;
        // For a missing file the error box comes up first, so its steps must be queued ahead of
        // the editing keys. start() then returns false and those keys are not used.
        if (!c.exists) driver.then([&] { notFound = Shows("File Not Found!"); }).key(KB_ENTER);
        // Recolour entry 1 and save.
        driver.key(KB_ENTER).key(KB_ENTER).key(KB_ENTER).key(KB_RIGHT).key(KB_ENTER).key(KB_ESC);
        // The editor gives the focus back to Extensions & Colors, and two Ups wrap through Exit to
        // Save Settings. The first Enter saves, the second closes the confirmation.
        driver.key(KB_UP).key(KB_UP).key(KB_ENTER).key(KB_ENTER);
        app = std::make_unique<SetupApp>(driver, file, view);
        started = app->start(name);
        EXPECT_EQ(started, c.exists);
        if (started) {
            Run();
            EXPECT_EQ(file.Path().size(), name.size());
            EXPECT_NE(ReadFile(name)[SETTINGS_OFFSET + EXTENSIONS_SIZE], 0x0A) << "saved";
        } else {
            EXPECT_TRUE(notFound);
        }
        EXPECT_EQ(ReadFile(prefix), prefixBytes) << "the file of the cut name was written";
        app.reset();
        // Drops the keys that a refused start left in the script, along with the old screen, so
        // that another round would begin empty.
        driver = ui::HeadlessDriver(80, 25);
        std::remove(prefix.c_str());
        std::remove(name.c_str());
    }
}

// The odd values fall in two groups. Flags that hold something other than 0 or 1, here 0x7F and 2,
// are written back as 1. The sort of 7, the reserved colour and the spare bytes must be kept
// exactly as they were read.
TEST_F(SetupFixture, SaveWritesOnlyTheBlockAndNormalisesFlags) {
    SettingsBlock odd = ShippedSettings();
    odd[showHidden] = 0x7F;
    odd.defaults[ByteOf(reservedFlags) + 3] = 2;
    odd[defaultSort] = 7;
    odd[reservedColor] = 0x66;
    for (int i = 0; i < 4; ++i)
        odd.defaults[ByteOf(spareColors) + i] = static_cast<std::uint8_t>(0xC0 + i);
    for (int i = 0; i < 6; ++i)
        odd.defaults[ByteOf(spareBytes) + i] = static_cast<std::uint8_t>(0xD0 + i);
    std::vector<std::uint8_t> first;
    // Save Settings twice, the second time after opening and closing the options.
    driver.key(KB_UP).key(KB_UP).key(KB_ENTER).key(KB_ENTER);
    driver.then([&] { first = ReadFile(path); });
    driver.key(KB_UP).key(KB_ENTER).key(KB_ESC).key(KB_DOWN).key(KB_ENTER).key(KB_ENTER);
    Start(odd);
    Run();
    ASSERT_EQ(first.size(), original.size());
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < original.size(); ++i)
        if (original[i] != first[i]) changed.push_back(i);
    // The block holds the extension texts, then their colours, then the defaults, so d is the file
    // offset of the first default byte and ByteOf() counts on from there.
    const std::size_t d = SETTINGS_OFFSET + EXTENSIONS_SIZE + EXTENSION_COLORS_SIZE;
    EXPECT_EQ(changed,
              (std::vector<std::size_t>{d + ByteOf(showHidden), d + ByteOf(reservedFlags) + 3}));
    for (std::size_t i : changed) {
        EXPECT_GE(i, SETTINGS_OFFSET);
        EXPECT_LT(i, SETTINGS_END);
        EXPECT_EQ(first[i], 1);
    }
    EXPECT_EQ(first[d + ByteOf(defaultSort)], 7);
    EXPECT_EQ(ReadFile(path), first) << "saving twice writes the same bytes";
}

TEST_F(SetupFixture, ExitWithoutSavingLeavesTheFileUntouched) {
    // Toggle Clear Screen in the options, recolour an entry, then Exit.
    driver.key(KB_UP).key(KB_UP).key(KB_UP).key(KB_ENTER); // Default Options
    // Two Downs reach Clear Screen and Space toggles it. Escape closes the options but keeps the
    // change in memory, as the check of clearScreen below shows.
    driver.key(KB_DOWN).key(KB_DOWN).key(ui::KB_SPACE).key(KB_ESC);
    driver.key(KB_UP).key(KB_UP).key(KB_ENTER).key(KB_ENTER).key(KB_ENTER).key(KB_RIGHT);
    driver.key(KB_ENTER).key(KB_ESC);
    driver.key(KB_UP).key(KB_ENTER); // Exit
    Start();
    Run();
    EXPECT_NE(app->block().extensionColors[0], 0x0A) << "the edit took place in memory";
    EXPECT_EQ(app->block()[clearScreen], 0) << "the option changed in memory";
    EXPECT_EQ(ReadFile(path), original);
}

// Ctrl+C ends the program as Exit does, wherever it is typed: at the menu,
// in an editor window, in a modal dialog over one; nothing is saved and the
// end is no lost terminal.
TEST_F(SetupFixture, CtrlCExitsFromEveryWhereWithoutSaving) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> keys; // before Ctrl+C
    } cases[] = {
        {"at the menu", {}},
        {"in the options, one changed",
         {KB_UP, KB_UP, KB_UP, KB_ENTER, KB_DOWN, KB_DOWN, ui::KB_SPACE}},
        {"in the colour picker", {KB_UP, KB_UP, KB_ENTER, KB_ENTER, KB_ENTER, KB_RIGHT}},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh driver, because the callback queued behind Ctrl+C is still in
        // the old script and would run in the next case.
        driver = ui::HeadlessDriver();
        bool after = false;
        for (std::uint16_t k : c.keys) driver.key(k);
        driver.key(ui::KB_CTRL_C).then([&] { after = true; });
        Start();
        Run();
        EXPECT_FALSE(after) << c.what << ": Ctrl+C ends the event loop at once";
        // A script that runs out also ends the loop, but as lost input. A false inputGone() tells
        // the two ends apart.
        EXPECT_FALSE(app->inputGone()) << c.what;
        EXPECT_EQ(ReadFile(path), original) << c.what;
    }
}

TEST_F(SetupFixture, ReadOnlyFileIsViewedAndSavingReportsTheFailure) {
    // Set up by hand and not through Start(), because the file has to be read-only before the app
    // opens it. start() must still succeed and load the block; only the save fails.
    original = ListerImage(ShippedSettings());
    WriteFile(path, original);
    if (!MakeReadOnly(path)) GTEST_SKIP() << "no way to make a file read-only here";
    std::string shown;
    driver.key(KB_UP).key(KB_UP).key(KB_ENTER).then([&] {
        shown = Shows("File Is Read-Only: Not Saved!") ? "read-only" : "";
        if (Shows("Configuration Saved!")) shown = "saved";
    });
    driver.key(KB_ENTER);
    app = std::make_unique<SetupApp>(driver, file, view);
    ASSERT_TRUE(app->start(path));
    EXPECT_EQ(app->block(), ShippedSettings());
    Run();
    EXPECT_EQ(shown, "read-only");
    MakeWritable(path);
    EXPECT_EQ(ReadFile(path), original);
}

// Runs RunSetup() as a whole, with a new driver and file for each case. Ends that the user chose
// give status 0, even after File Not Found!, while a lost terminal or too small a screen gives 1.
// The two size cases miss the limit by one, 79 columns or 24 rows, so that each dimension is
// tested alone.
TEST_F(SetupFixture, HowARunEnds) {
    WriteFile(path, ListerImage(ShippedSettings()));
    struct Case {
        const char* what;
        int width, height;
        std::function<void(ui::HeadlessDriver&)> script;
        std::string argument;
        int status;
        const char* message; // a part of it
    } cases[] = {
        {"Exit", 80, 25, [](ui::HeadlessDriver& d) { d.key(KB_UP).key(KB_ENTER); }, path, 0, ""},
        {"Escape in the file-name dialog", 80, 25, [](ui::HeadlessDriver& d) { d.key(KB_ESC); }, "",
         0, ""},
        {"File Not Found! closed", 80, 25, [](ui::HeadlessDriver& d) { d.key(KB_ENTER); },
         path + "_missing", 0, ""},
        {"the terminal gone", 80, 25, [](ui::HeadlessDriver&) {}, path, 1, "terminal is gone"},
        {"a screen too small at the start", 79, 25, [](ui::HeadlessDriver&) {}, path, 1,
         "at least 80 x 25"},
        {"a screen too low at the start", 80, 24, [](ui::HeadlessDriver&) {}, path, 1,
         "at least 80 x 25"},
    };
    for (const Case& c : cases) {
        ui::HeadlessDriver d(c.width, c.height);
        c.script(d);
        ListerFile f;
        const RunEnd end = RunSetup(d, f, dos::HostView::FromHost(), c.argument);
        EXPECT_EQ(end.status, c.status) << c.what;
        // An empty expected text is found in any string, so for status 0 the check after this one
        // decides: a message is there exactly when the status is not 0.
        EXPECT_NE(end.message.find(c.message), std::string::npos) << c.what << ": " << end.message;
        EXPECT_EQ(end.message.empty(), c.status == 0) << c.what;
    }
}

// A save refused on the way shows its error box, never the confirmation,
// and leaves what stands at the path as it is.
TEST_F(SetupFixture, RefusedSavesShowTheirErrorBoxes) {
    std::vector<std::string> boxes;
    // Builds the callback for one expected box. text is copied into it because the parameter is
    // gone when the callback runs, while boxes outlives the run and is used by reference.
    auto look = [&](const char* text) {
        return [&, text] {
            if (Shows(text) && Shows(" Error ") && !Shows("Configuration Saved!"))
                boxes.push_back(text);
        };
    };
    std::vector<std::uint8_t> other;
    // The old file kept under a second name, so that the new one cannot
    // take its inode.
    const std::string keep = path + ".keep";
    driver.then([&] {
        ASSERT_EQ(::link(path.c_str(), keep.c_str()), 0);
        std::remove(path.c_str());
    });
    driver.key(KB_UP).key(KB_UP).key(KB_ENTER).then(look("File Is Gone: Not Saved!"));
    driver.key(KB_ENTER).then([&] {
        // A valid image with the same settings as the opened one, so neither foreign content nor
        // changed settings can be the reason for the refusal.
        other = ListerImage(ShippedSettings(), 30000);
        WriteFile(path, other); // a new file of the same name
    });
    driver.key(KB_ENTER).then(look("File Was Replaced: Not Saved!")).key(KB_ENTER);
    Start();
    Run();
    EXPECT_EQ(boxes, (std::vector<std::string>{"File Is Gone: Not Saved!",
                                               "File Was Replaced: Not Saved!"}));
    EXPECT_EQ(ReadFile(path), other);
    EXPECT_EQ(ReadFile(keep), original);
    std::remove(keep.c_str());
}

// Another save between the read and Save Settings: the editor asks before it
// undoes that change, saves nothing on No, and on Yes saves and then takes
// its block as the one on disk.
TEST_F(SetupFixture, SettingsChangedOnDiskAreOverwrittenOnlyWhenConfirmed) {
    struct Seen {
        bool asked = false;
        bool saved = false;
        std::string status;
    };
    std::vector<Seen> seen;
    auto look = [&] {
        seen.push_back({Shows("Settings Changed On Disk: Save Anyway?") && Shows(" Confirm "),
                        Shows("Configuration Saved!"), StatusText()});
    };
    SettingsBlock theirs = ShippedSettings();
    theirs[clearScreen] = 0;
    // Has to run inside the script, after the app has read its block. Done before Start(), the
    // other save would simply be the state that the app loads.
    driver.then([&] {
        ListerFile other;
        ASSERT_EQ(other.Open(path), OpenStatus::opened);
        ASSERT_EQ(SaveSettings(other, theirs), SaveStatus::saved);
    });
    std::vector<std::uint8_t> afterNo;
    driver.key(KB_UP).key(KB_UP).key(KB_ENTER).then(look); // Save Settings: asked
    // No has the focus when the question opens, so a bare Enter leaves the file alone; Yes takes a
    // Shift+Tab first.
    driver.key(KB_ENTER).then([&] { afterNo = ReadFile(path); });
    driver.then(look);                                     // No: nothing more
    // Answering No does not accept the other change: the block on disk still differs from the one
    // the app read, so the next save has to ask again.
    driver.key(KB_ENTER).then(look);                       // asked again
    driver.key(ui::KB_SHIFT_TAB).key(KB_ENTER).then(look); // Yes: saved
    // The first Enter closes the confirmation, the second saves again. If the app did not remember
    // what it wrote after Yes, the question would come back here.
    driver.key(KB_ENTER).key(KB_ENTER).then(look);         // saved at once
    driver.key(KB_ENTER);
    Start();
    Run();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_TRUE(seen[0].asked && !seen[0].saved);
    EXPECT_EQ(seen[0].status, " Enter= Accept  Escape= Cancel");
    EXPECT_FALSE(seen[1].asked || seen[1].saved);
    EXPECT_EQ(afterNo, ListerImage(theirs)) << "No saves nothing";
    EXPECT_TRUE(seen[2].asked);
    EXPECT_TRUE(!seen[3].asked && seen[3].saved);
    EXPECT_TRUE(!seen[4].asked && seen[4].saved);
    // The app's own block was not edited, so its save puts the shipped settings back and undoes
    // the clearScreen of the other save.
    EXPECT_EQ(ReadFile(path), original);
}
