// The default colours editor and its sample listing on the headless driver.
#include "setup/color_picker.h"
#include "setup/commands.h"
#include "setup/default_colors.h"
#include "setup/menu_dialog.h"
#include "setup/preview_lines.h"
#include "setup_fixture.h"
#include "ui/button.h"
#include "ui/keys.h"

using namespace luma;
using enum luma::DefaultsByte;
using namespace luma::setup;
using namespace luma::setup::testing;
using namespace luma::ui;

namespace {

// Open only queues keys, while the other helpers read the app and belong in steps or after Run.
class ColorsTest : public SetupFixture {
  protected:
    // Down moves the menu from its first button to the second, "Default Colors", so the menu must
    // still have its starting focus.
    void Open() { driver.key(KB_DOWN).key(KB_ENTER); }
    // Gives "(none)" when the dialog is closed, has no focus, or its current view is no button.
    // colorsDialog() is null after closing, hence the check before the cast.
    std::string FocusedSlot() const {
        auto* d = app->colorsDialog();
        auto* b = d ? dynamic_cast<Button*>(d->current()) : nullptr;
        return b && d->focused() ? b->title() : "(none)";
    }
    // Counts by walking the desktop, because the app's single pointer could not reveal a second
    // dialog.
    int DialogCount() const {
        int n = 0;
        for (const auto& w : app->desktop()->children())
            if (dynamic_cast<DefaultColorsDialog*>(w.get())) ++n;
        return n;
    }
    int PreviewCount() const {
        int n = 0;
        for (const auto& w : app->desktop()->children())
            if (dynamic_cast<ColorPreview*>(w.get())) ++n;
        return n;
    }
};

} // namespace

TEST_F(ColorsTest, PreviewShowsTheSampleInTheShippedColours) {
    Open();
    std::vector<std::vector<Cell>> lines;
    std::vector<Cell> edges;
    Point previewAt, dialogAt;
    bool reservedDisabled = false;
    driver.then([&] {
        previewAt = app->preview()->origin();
        dialogAt = app->colorsDialog()->origin();
        for (int k = 1; k <= 8; ++k) {
            std::vector<Cell> line;
            // The 70 sample cells start two columns right of the preview's origin and one row
            // below it. They fill offsets 2 to 71, so the blank edges are at 1 and 72.
            for (int j = 0; j < 70; ++j) line.push_back(At(previewAt.x + 2 + j, previewAt.y + k));
            lines.push_back(line);
            edges.push_back(At(previewAt.x + 1, previewAt.y + k));
            edges.push_back(At(previewAt.x + 72, previewAt.y + k));
        }
        const auto& kids = app->colorsDialog()->children();
        // The size is tested first and guards the indexing. The last two of the 16 children are
        // disabled, and the one before them is not.
        reservedDisabled = kids.size() == 16 && kids[14]->disabled() && kids[15]->disabled() &&
                           !kids[13]->disabled();
    });
    Start();
    Run();
    EXPECT_EQ(previewAt, (Point{2, 2}));
    EXPECT_EQ(dialogAt, (Point{2, 13}));
    EXPECT_TRUE(reservedDisabled);
    const SettingsBlock shipped = ShippedSettings();
    ASSERT_EQ(lines.size(), 8u);
    for (int k = 1; k <= 8; ++k) {
        // The expected cells come from PreviewLine itself, so this loop checks how they are put on
        // the screen. The literal values below check the colours independently of it.
        const AttrLine want = PreviewLine(k, shipped);
        for (int j = 0; j < 70; ++j) {
            EXPECT_EQ(lines[k - 1][j].ch, want.Char(j)) << k << "," << j;
            EXPECT_EQ(lines[k - 1][j].attr, want.attrs[j]) << k << "," << j;
        }
    }
    for (const Cell& c : edges) EXPECT_EQ(c.ch, ' ');
    // Spot checks of the shipped colours.
    EXPECT_EQ(lines[0][0].attr, 0x09);
    EXPECT_EQ(lines[0][55].attr, 0x0E);
    EXPECT_EQ(lines[1][10].attr, 0x01);
    EXPECT_EQ(lines[2][0].attr, 0x10);
    EXPECT_EQ(lines[3][9].attr, 0x04);
    EXPECT_EQ(lines[4][0].attr, 0x08);
}

// The moves build on one another from "Default Color". Up from there must land on "Status High",
// passing over the two disabled buttons at the end.
TEST_F(ColorsTest, NavigationWrapsAndSkipsReserved) {
    struct Case {
        std::uint16_t key;
        const char* focused;
    } cases[] = {
        {KB_UP, "Status High"},      {KB_DOWN, "Default Color"}, {KB_LEFT, "Status High"},
        {KB_RIGHT, "Default Color"}, {KB_DOWN, "Box Border"},    {KB_DOWN, "File Length"},
        {KB_DOWN, "Normal Text"},    {KB_RIGHT, "High Text #1"}, {KB_UP, "Normal Text"},
        {KB_TAB, "High Text #1"},
    };
    Open();
    std::vector<std::string> seen;
    // Notes the first focus before a key is pressed, so seen is one longer than the table and its
    // results start at index 1.
    driver.then([&] { seen.push_back(FocusedSlot()); });
    for (const Case& c : cases) driver.key(c.key).then([&] { seen.push_back(FocusedSlot()); });
    Start();
    Run();
    ASSERT_EQ(seen.size(), std::size(cases) + 1);
    EXPECT_EQ(seen[0], "Default Color");
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(seen[i + 1], cases[i].focused) << i;
}

TEST_F(ColorsTest, SlotEditStoresLiveAndCancelRestores) {
    Open();
    // "Hidden" is the eleventh button in insertion order.
    for (int i = 0; i < 10; ++i) driver.key(i % 2 ? KB_DOWN : KB_RIGHT);
    int startValue = -1;
    bool dialogHidden = false, previewShown = false;
    std::vector<int> slot;
    std::vector<std::uint8_t> sampleAttr;
    auto look = [&] {
        slot.push_back(app->block()[hiddenColor]);
        // The preview's origin (2, 2) plus two columns and five rows gives (4, 7).
        sampleAttr.push_back(At(4, 7).attr); // "HIDDEN" in line 5 of the sample
    };
    driver.key(KB_ENTER).then([&] {
        auto* picker = dynamic_cast<ColorPicker*>(app->desktop()->current());
        startValue = picker ? picker->value() : -1;
        // The dialog makes room for the picker, while the preview stays visible to show the colour
        // as it changes.
        dialogHidden = !app->colorsDialog()->visible();
        previewShown = app->preview()->visible();
        if (picker) {
            EXPECT_EQ(picker->bounds(), Rect(7, 12, 74, 22));
        }
    });
    // From 0x08, Right gives 0x09 and Down 0x19, both stored at once. Escape puts 0x08 back in the
    // slot and in the sample.
    driver.key(KB_RIGHT).then(look).key(KB_DOWN).then(look).key(KB_ESC).then(look);
    std::string focusedAfter;
    driver.then([&] { focusedAfter = FocusedSlot(); });
    driver.key(KB_ENTER).key(KB_RIGHT).key(KB_ENTER).then(look); // accept 0x09
    // Accepting the start cell changes nothing.
    driver.key(KB_ENTER).key(KB_ENTER).then(look);
    Start();
    Run();
    EXPECT_EQ(startValue, 0x08);
    EXPECT_TRUE(dialogHidden);
    EXPECT_TRUE(previewShown);
    EXPECT_EQ(slot, (std::vector<int>{0x09, 0x19, 0x08, 0x09, 0x09}));
    EXPECT_EQ(sampleAttr, (std::vector<std::uint8_t>{0x09, 0x19, 0x08, 0x09, 0x09}));
    EXPECT_EQ(focusedAfter, "Hidden");
    // This slot was shipped with 0x08 as well, so a store into the wrong place could show here.
    EXPECT_EQ(app->block()[systemColor], 0x08) << "only slot 11 changed";
}

TEST_F(ColorsTest, EscapeClosesBothAndShowsTheMenu) {
    Open();
    int dialogs = -1, previews = -1;
    bool menuFocused = false;
    driver.key(KB_ESC).then([&] {
        dialogs = DialogCount();
        previews = PreviewCount();
        menuFocused = app->menu()->focused();
    });
    Start();
    Run();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(menuFocused);
    EXPECT_EQ(app->colorsDialog(), nullptr);
    EXPECT_EQ(app->preview(), nullptr);
}

// The preview can be closed alone, the dialog can't lose its place as the one editor. The command
// is sent directly in the middle of the script, since the menu is hidden then and its button can't
// be pressed.
TEST_F(ColorsTest, PreviewClosedAloneLeavesTheDialogAsTheOnlyEditor) {
    Open();
    std::vector<int> counts;
    auto look = [&] {
        counts.push_back(DialogCount());
        counts.push_back(PreviewCount());
    };
    // Into the preview: keys other than Escape change nothing; Enter is OK there.
    driver.click(10, 5).type("xy").key(KB_ENTER).then([&] {
        EXPECT_TRUE(app->preview()->focused());
        EXPECT_EQ(app->block(), ShippedSettings());
    });
    // Escape closes the preview alone; the menu stays hidden while the
    // dialog is open, and the dialog takes the focus.
    driver.key(KB_ESC).then(look).then([&] {
        EXPECT_FALSE(app->menu()->visible());
        // Guards the next line, which would otherwise go through a null pointer if the dialog had
        // closed with the preview.
        ASSERT_NE(app->colorsDialog(), nullptr);
        EXPECT_TRUE(app->colorsDialog()->focused());
    });
    // "Default Colors" once more brings the open dialog forward, no second pair.
    driver.command(CM_DEFAULT_COLORS).then(look).then([&] {
        EXPECT_TRUE(app->colorsDialog()->focused());
    });
    // The dialog, without a preview, still edits its slots.
    driver.key(KB_ENTER).key(KB_RIGHT).key(KB_ENTER).then(
        [&] { EXPECT_EQ(app->block()[defaultColor], 0x08); });
    // Enter has closed the picker by now, so this Escape reaches the dialog, which closes and
    // brings the menu back.
    driver.key(KB_ESC).then(look);
    Start();
    Run();
    // Pairs of dialog and preview counts from three looks: preview closed, command repeated,
    // dialog closed.
    EXPECT_EQ(counts, (std::vector<int>{1, 0, 1, 0, 0, 0}));
    EXPECT_TRUE(app->menu()->visible());
    EXPECT_TRUE(app->menu()->focused());
}
