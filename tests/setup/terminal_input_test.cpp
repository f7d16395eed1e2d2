// What the terminal sends, as the setup program takes it: Alt keys are not
// Escape, bytes that are no key cost nothing, and a screen that shrinks
// below 80 x 25 shows a notice instead of dialogs drawn off the screen.
#include "setup/commands.h"
#include "setup/extensions_editor.h"
#include "setup/menu_dialog.h"
#include "setup/options_dialog.h"
#include "setup_fixture.h"
#include "ui/keys.h"

#include <string>

using namespace luma;
using namespace luma::setup;
using namespace luma::setup::testing;
using namespace luma::ui;

namespace {

const std::string ALT_X = "\x1bx";
const std::string ALT_A = "\x1b"
                          "a";

} // namespace

TEST_F(SetupFixture, AltXInTheFileNameDialogIsNotEscape) {
    bool stillAsking = false;
    std::string name;
    driver.bytes(ALT_X).then([&] {
        stillAsking = Shows("Enter the name of the Lumalister File");
        const ui::Point p = Find("LUMALST.EXE");
        name = p.x >= 0 ? driver.text(p.x, p.y, 11) : "";
    });
    driver.key(KB_ESC);
    app = std::make_unique<SetupApp>(driver, file, view);
    EXPECT_FALSE(app->start(""));
    EXPECT_TRUE(stillAsking);
    EXPECT_EQ(name, "LUMALST.EXE");
    EXPECT_TRUE(driver.scriptDone());
}

TEST_F(SetupFixture, AltKeysCloseNoEditorAndCancelNoColour) {
    bool optionsOpen = false, pickerOpen = false;
    std::uint8_t colourInPicker = 0;
    // Alt+A in the default options dialog.
    driver.key(KB_DOWN).key(KB_DOWN).key(KB_ENTER).bytes(ALT_A).then(
        [&] { optionsOpen = app->optionsDialog() != nullptr; });
    driver.key(KB_ESC).key(KB_UP).key(KB_UP);
    // Alt+X in the picker of entry 1, after one step right.
    driver.key(KB_ENTER).key(KB_ENTER).key(KB_ENTER).key(KB_RIGHT).bytes(ALT_X).then([&] {
        pickerOpen = Shows("Escape= Cancel");
        colourInPicker = app->block().extensionColors[0];
    });
    driver.key(KB_ENTER);
    Start();
    Run();
    EXPECT_TRUE(optionsOpen);
    EXPECT_TRUE(pickerOpen);
    EXPECT_EQ(colourInPicker, 0x0B);
    EXPECT_EQ(app->block().extensionColors[0], 0x0B) << "accepted after Alt+X";
}

TEST_F(SetupFixture, InvalidBytesCostNoKeys) {
    struct Case {
        const char* what;
        std::string noise;
    } cases[] = {
        {"one 0xFF", "\xff"},
        {"a lone continuation byte", "\x80"},
        {"a lead byte cut short", "\xc3"},
        {"16,000 0xFF", std::string(16000, '\xff')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int entry = 0;
        bool saved = false;
        // The extensions editor, the noise, then two moves right.
        driver.key(KB_ENTER).bytes(c.noise).key(KB_RIGHT).bytes(c.noise).key(KB_RIGHT).then([&] {
            entry = app->extensionsEditor() ? app->extensionsEditor()->currentEntry() : -1;
        });
        // Still running: the editor closes and Save writes the block.
        driver.key(KB_ESC).key(KB_UP).key(KB_UP).key(KB_ENTER).then(
            [&] { saved = Shows("Configuration Saved!"); });
        driver.key(KB_ENTER);
        Start();
        Run();
        EXPECT_EQ(entry, 3);
        EXPECT_TRUE(saved);
        EXPECT_TRUE(app->menu()->visible());
        app.reset();
    }
}

TEST_F(SetupFixture, SmallerThan80By25ShowsANoticeAndTakesNoKeys) {
    std::string notice, restored;
    bool menuAfterKeys = false;
    ui::Point three;
    driver.resize(60, 20).key(KB_ENTER).then([&] {
        notice = Row(0);
        menuAfterKeys = app->menu()->visible() && !app->extensionsEditor();
    });
    driver.resize(80, 25).then([&] { restored = Row(0); });
    driver.resize(100, 30).then([&] { three = Find("3.00"); });
    Start();
    Run();
    EXPECT_EQ(notice.substr(0, 41), "Please make the terminal at least 80 x 25");
    EXPECT_EQ(notice.size(), 60u);
    EXPECT_TRUE(menuAfterKeys) << "Enter while too small opens nothing";
    EXPECT_NE(restored.find("Lumalister Version 3.00"), std::string::npos);
    // The title is centred on the wider screen: 27 characters from 50 - 13.
    EXPECT_EQ(three, (ui::Point{57, 0}));
    EXPECT_EQ(app->menu()->origin(), (ui::Point{36, 7}));
}
