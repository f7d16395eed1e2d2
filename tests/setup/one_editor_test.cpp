// One editor of each kind at a time, the menu only while none is open, and
// no edit that the saved block would miss.
#include "setup/commands.h"
#include "setup/default_colors.h"
#include "setup/extensions_editor.h"
#include "setup/menu_dialog.h"
#include "setup/options_dialog.h"
#include "setup_fixture.h"
#include "ui/button.h"
#include "ui/cluster.h"
#include "ui/keys.h"

using namespace luma;
using enum luma::DefaultsByte;
using namespace luma::setup;
using namespace luma::setup::testing;
using namespace luma::ui;

namespace {

class OneEditorTest : public SetupFixture {
  protected:
    template <typename T> int Count() const {
        int n = 0;
        for (const auto& w : app->desktop()->children())
            if (dynamic_cast<T*>(w.get())) ++n;
        return n;
    }
    // The screen centre of the menu button with this title.
    Point MenuButton(const std::string& title) const {
        for (const auto& v : app->menu()->children())
            if (auto* b = dynamic_cast<Button*>(v.get()); b && b->title() == title)
                return b->origin() + Point{5, 0};
        return {-1, -1};
    }
    std::uint8_t SavedByte(std::size_t defaultsIndex) const {
        return ReadFile(
            path)[SETTINGS_OFFSET + EXTENSIONS_SIZE + EXTENSION_COLORS_SIZE + defaultsIndex];
    }
};

} // namespace

TEST_F(OneEditorTest, PressEnterReleaseOnAMenuButtonOpensOneDialog) {
    struct Case {
        const char* button;
        int (OneEditorTest::*count)() const;
    } cases[] = {
        {"Default Options", &OneEditorTest::Count<OptionsDialog>},
        {"Extensions & Colors", &OneEditorTest::Count<ExtensionsEditor>},
        {"Default Colors", &OneEditorTest::Count<DefaultColorsDialog>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        int open = -1, afterClose = -1;
        bool menuBack = false;
        driver.then([&] {
            const Point p = MenuButton(c.button);
            // The press focuses the button, Enter opens its editor (hiding
            // the menu), and the release lands where the button was.
            driver.press(p.x, p.y).key(KB_ENTER).release(p.x, p.y).then(
                [&] { open = (this->*c.count)(); });
            driver.key(KB_ESC).then([&] {
                afterClose = (this->*c.count)();
                menuBack = app->menu()->visible();
            });
        });
        Start();
        Run();
        EXPECT_EQ(open, 1);
        EXPECT_EQ(afterClose, 0);
        EXPECT_TRUE(menuBack);
        app.reset();
    }
}

TEST_F(OneEditorTest, ChoosingAnOpenEditorAgainBringsItForward) {
    std::vector<int> counts;
    bool menuHidden = true;
    // Each command twice, with the other editors open meanwhile.
    driver.command(CM_DEFAULT_OPTIONS).command(CM_EXTENSIONS).command(CM_DEFAULT_COLORS);
    driver.command(CM_DEFAULT_OPTIONS).then([&] {
        counts = {Count<OptionsDialog>(), Count<ExtensionsEditor>(), Count<DefaultColorsDialog>(),
                  Count<ColorPreview>()};
        EXPECT_TRUE(app->optionsDialog()->focused());
    });
    driver.command(CM_EXTENSIONS).command(CM_DEFAULT_COLORS).then([&] {
        EXPECT_EQ(Count<ExtensionsEditor>(), 1);
        EXPECT_EQ(Count<DefaultColorsDialog>(), 1);
        EXPECT_TRUE(app->colorsDialog()->focused());
    });
    // Closing them one by one: the menu comes back with the last.
    driver.key(KB_ESC).then([&] { menuHidden &= !app->menu()->visible(); });
    driver.then([&] { app->extensionsEditor()->select(); }).key(KB_ESC).then([&] {
        menuHidden &= !app->menu()->visible();
    });
    driver.key(KB_ESC); // the options dialog, now the only editor
    Start();
    Run();
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_TRUE(menuHidden);
    EXPECT_TRUE(app->menu()->visible());
    EXPECT_TRUE(app->menu()->focused());
    EXPECT_EQ(app->desktop()->children().size(), 1u);
}

TEST_F(OneEditorTest, PreviewEscapeLeavesOneOptionsDialogAndTheSaveHoldsWhatItShows) {
    // Default Colors, a click into the preview, Escape there: the colours
    // dialog stays, the menu stays hidden, so its buttons cannot be reached.
    driver.key(KB_DOWN).key(KB_ENTER).click(10, 5).key(KB_ESC);
    bool menuHidden = false;
    driver.then([&] {
        menuHidden = !app->menu()->visible();
        const Point p = MenuButton("Default Options");
        driver.click(p.x, p.y).click(p.x, p.y);
    });
    // The options dialog asked for twice (as a fuzzer might send it).
    driver.command(CM_DEFAULT_OPTIONS).command(CM_DEFAULT_OPTIONS);
    int dialogs = 0;
    char shown = '?';
    driver.key(KB_DOWN).key(KB_DOWN).key(KB_SPACE).then([&] {
        dialogs = Count<OptionsDialog>();
        auto* boxes = dynamic_cast<CheckBoxes*>(app->optionsDialog()->children()[0].get());
        shown = boxes && boxes->checked(2) ? 'X' : ' ';
    });
    driver.command(CM_SAVE_SETTINGS).key(KB_ENTER);
    Start();
    Run();
    EXPECT_TRUE(menuHidden);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(shown, 'X');
    EXPECT_EQ(SavedByte(ByteOf(clearScreen)), 0) << "a checked box is a stored 0";
}

TEST_F(OneEditorTest, ExtensionTextIsStoredInUpperCaseWhole) {
    struct Case {
        const char* what;
        std::function<void(HeadlessDriver&)> typing;
        std::string stored;
    } cases[] = {
        {"a letter typed before the end",
         [](HeadlessDriver& d) { d.key(KB_HOME).key(KB_INS).type("z"); }, "ZXE"},
        {"lower case over the selection", [](HeadlessDriver& d) { d.type("zip"); }, "ZIP"},
        {"e-acute becomes E-acute", [](HeadlessDriver& d) { d.key(KeyForChar(0x82)).type("t"); },
         "\x90T"},
        {"e-acute over the first letter",
         [](HeadlessDriver& d) { d.key(KB_HOME).key(KB_INS).key(KeyForChar(0x82)); }, "\x90XE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver.key(KB_ENTER).key(KB_ENTER); // the editor, then entry 1 ("EXE")
        c.typing(driver);
        driver.key(KB_ENTER).key(KB_ENTER); // the text, then the colour as it was
        Start();
        Run();
        EXPECT_EQ(app->block().ExtensionText(0), c.stored);
        app.reset();
    }
}
