// The screen editor's start-up with settings files about: the offer to edit
// the user's settings when the lister (or the system file) cannot be
// written, and the settings files that override part of a lister's block.
#include "common/settings_text.h"
#include "setup/commands.h"
#include "setup/menu_dialog.h"
#include "setup_fixture.h"
#include "ui/keys.h"

#include <filesystem>
#include <string>

using namespace luma;
using enum luma::DefaultsByte;
using namespace luma::setup;
using namespace luma::setup::testing;
using ui::KB_DOWN;
using ui::KB_ENTER;
using ui::KB_ESC;
using ui::KB_SHIFT_TAB;
using ui::KB_UP;

namespace {

std::string TextOf(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    return {bytes.begin(), bytes.end()};
}

// The tests build the SetupApp themselves, as the fixture's Start passes no sources. They queue
// their keys first, because the boxes shown during start-up already take them from the script.
class StartMessages : public SetupFixture {
  protected:
    // The base goes first, as it chooses the `path` that becomes the base lister here.
    void SetUp() override {
        SetupFixture::SetUp();
        folder = TempPath("start_files");
        std::filesystem::create_directories(folder + "/etc");
        sources.files = {folder + "/etc/lumalst.conf", folder + "/home/lumalister/lumalst.conf"};
        sources.baseLister = path;
        original = ListerImage(ShippedSettings());
        WriteFile(path, original);
    }
    void TearDown() override {
        // An immutable system file would stop remove_all, so it is made writable before the folder
        // goes. The base comes last and removes the lister.
        MakeWritable(sources.files.system);
        std::filesystem::remove_all(folder);
        SetupFixture::TearDown();
    }
    void Put(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(name.substr(0, name.rfind('/')));
        WriteFile(name, {text.begin(), text.end()});
    }
    // Turns Clear Screen on in the options, then saves and closes the box.
    void EditAndSave() {
        // From the first menu item, up wraps round to Exit, then goes to Save and then to Default
        // Options.
        driver.key(KB_UP).key(KB_UP).key(KB_UP).key(KB_ENTER); // Default Options
        // Two steps down reach the third box, Clear Screen, and Space checks it. Escape closes the
        // dialog and keeps the change.
        driver.key(KB_DOWN).key(KB_DOWN).key(ui::KB_SPACE).key(KB_ESC);
        // The look is queued between the two Enter keys: the first saves, and the second closes
        // the box that is being looked for.
        driver.key(KB_DOWN).key(KB_ENTER).then([&] { saved = Shows("Configuration Saved!"); });
        driver.key(KB_ENTER);
    }
    // Notes `text` when the screen shows it.
    std::function<void()> Look(std::vector<std::string>& into, const std::string& text) {
        // The text is copied because the function runs later, when the caller's string may be
        // gone. `into` is held by reference and must outlive the run. A text that is not on the
        // screen adds nothing, so comparing the list checks both what appeared and in which order.
        return [&into, text, this] {
            if (Shows(text)) into.push_back(text);
        };
    }

    std::string folder;
    SettingsSources sources;
    bool saved = false;
};

} // namespace

TEST_F(StartMessages, AListerItCannotWriteOffersTheUserSettings) {
    if (!MakeReadOnly(path)) GTEST_SKIP() << "no way to make a file read-only here";
    std::vector<std::string> seen;
    std::string status;
    driver.then(Look(seen, std::string(READ_ONLY_LISTER_QUESTION))).then([&] {
        status = StatusText();
    });
    // The question opens with No selected, so a bare Enter declines, as in the next test.
    // Shift+Tab moves to Yes.
    driver.key(KB_SHIFT_TAB).key(KB_ENTER); // Yes
    EditAndSave();
    app = std::make_unique<SetupApp>(driver, file, view, sources);
    ASSERT_TRUE(app->start(path));
    Run();
    EXPECT_EQ(seen, (std::vector<std::string>{std::string(READ_ONLY_LISTER_QUESTION)}));
    EXPECT_EQ(status, " Enter= Accept  Escape= Cancel");
    EXPECT_EQ(app->editedLayer(), SettingsLayer::user);
    EXPECT_TRUE(saved);
    // Only the changed setting is written, not the whole block.
    EXPECT_EQ(TextOf(sources.files.user), "clearScreen=on\n");
    MakeWritable(path);
    EXPECT_EQ(ReadFile(path), original);
}

TEST_F(StartMessages, NoKeepsTheListerAndNamesTheFilesThatOverrideIt) {
    if (!MakeReadOnly(path)) GTEST_SKIP() << "no way to make a file read-only here";
    Put(sources.files.system, "showTotals=off\n");
    // This file exists but sets nothing, so the notice must not name it. Its path is looked for
    // below and has to be missing from `seen`.
    Put(sources.files.user, "# nothing but a comment\n");
    std::vector<std::string> seen;
    driver.then(Look(seen, std::string(READ_ONLY_LISTER_QUESTION)));
    driver.key(KB_ENTER).then(Look(seen, std::string(OVERRIDDEN_NOTICE)));
    driver.then(Look(seen, sources.files.system)).then(Look(seen, sources.files.user));
    driver.key(KB_ENTER).key(KB_UP).key(KB_ENTER); // the notice closed, Exit
    app = std::make_unique<SetupApp>(driver, file, view, sources);
    ASSERT_TRUE(app->start(path));
    Run();
    EXPECT_EQ(seen,
              (std::vector<std::string>{std::string(READ_ONLY_LISTER_QUESTION),
                                        std::string(OVERRIDDEN_NOTICE), sources.files.system}));
    EXPECT_EQ(app->editedLayer(), SettingsLayer::lister);
    EXPECT_EQ(app->block(), ShippedSettings()) << "the lister's own block, not the layers";
}

TEST_F(StartMessages, AWritableListerWithoutOverridingFilesStartsAtTheMenu) {
    Put(sources.files.user, "showTotals=on\n"); // the block's own value
    bool menuAtOnce = false;
    // `app` is still empty when this is queued. The function reads it only when the script gets
    // there.
    driver.then([&] { menuAtOnce = app->menu() && app->menu()->visible() && !Shows(" Confirm "); });
    driver.key(KB_UP).key(KB_ENTER);
    app = std::make_unique<SetupApp>(driver, file, view, sources);
    ASSERT_TRUE(app->start(path));
    Run();
    EXPECT_TRUE(menuAtOnce);
}

TEST_F(StartMessages, TheUserLayerIsEditedOverTheSystemFile) {
    Put(sources.files.system, "showTotals=off\n");
    Put(sources.files.user, "# mine\nfutureSetting=1\n");
    EditAndSave();
    driver.key(KB_UP).key(KB_ENTER);
    app = std::make_unique<SetupApp>(driver, file, view, sources);
    ASSERT_TRUE(app->startLayer(SettingsLayer::user));
    // The byte is 1 although the file says off: this flag is stored the other way round.
    EXPECT_EQ(app->block()[showTotals], 1) << "the system file's setting shows";
    Run();
    EXPECT_TRUE(saved);
    // The comment and the unknown setting survive the save, and the new line goes behind them.
    // showTotals=off is not copied from the system file.
    EXPECT_EQ(TextOf(sources.files.user), "# mine\nfutureSetting=1\nclearScreen=on\n");
    EXPECT_EQ(TextOf(sources.files.system), "showTotals=off\n");
    EXPECT_EQ(ReadFile(path), original);
    EXPECT_EQ(app->fileMessages(), (std::vector<std::string>{
                                       sources.files.user + ":2: futureSetting: unknown setting"}));
}

TEST_F(StartMessages, ASystemFileItCannotWriteOffersTheUserSettings) {
    Put(sources.files.system, "showTotals=off\n");
    // The file has to be written first, since one that is missing cannot be made read-only and one
    // that is read-only cannot be filled.
    if (!MakeReadOnly(sources.files.system)) GTEST_SKIP() << "no way to make a file read-only";
    std::vector<std::string> seen;
    driver.then(Look(seen, std::string(READ_ONLY_SYSTEM_QUESTION)));
    driver.key(KB_SHIFT_TAB).key(KB_ENTER); // Yes
    EditAndSave();
    driver.key(KB_UP).key(KB_ENTER);
    app = std::make_unique<SetupApp>(driver, file, view, sources);
    ASSERT_TRUE(app->startLayer(SettingsLayer::system));
    Run();
    EXPECT_EQ(seen, (std::vector<std::string>{std::string(READ_ONLY_SYSTEM_QUESTION)}));
    EXPECT_EQ(app->editedLayer(), SettingsLayer::user);
    // The answer Yes moves the edit to the user's layer, over the system file. Its showTotals=off
    // therefore needs no line here.
    EXPECT_EQ(TextOf(sources.files.user), "clearScreen=on\n");
}

TEST_F(StartMessages, ALayerThatCannotBeOpenedEndsAfterItsBox) {
    std::filesystem::create_directories(sources.files.user); // a folder: cannot be read
    bool shown = false;
    driver.then([&] { shown = Shows("Cannot Read The Settings!"); }).key(KB_ENTER);
    app = std::make_unique<SetupApp>(driver, file, view, sources);
    // The box is shown and closed inside startLayer, which then returns false, so there is no Run.
    EXPECT_FALSE(app->startLayer(SettingsLayer::user));
    EXPECT_TRUE(shown);
    // The queued Enter was used up by the box and not left waiting.
    EXPECT_TRUE(driver.scriptDone());
}
