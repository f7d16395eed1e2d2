// The extensions editor on the headless driver.
#include "setup/color_picker.h"
#include "setup/extension_list.h"
#include "setup/extensions_editor.h"
#include "setup/menu_dialog.h"
#include "setup_fixture.h"
#include "ui/button.h"
#include "ui/keys.h"

using namespace luma;
using namespace luma::setup;
using namespace luma::setup::testing;
using namespace luma::ui;

namespace {

// The editor's window starts at screen (4, 4); its list at (5, 5).
constexpr int WX = 4, WY = 4;

class ExtensionsTest : public SetupFixture {
  protected:
    // Enter opens the editor because the menu starts with the focus on Extensions & Colors, so
    // this has to come first in a script. The key is only queued here.
    void Open() { driver.key(KB_ENTER); }
    // Gives -1 when no editor is open, a value that no entry has.
    int Current() const {
        return app->extensionsEditor() ? app->extensionsEditor()->currentEntry() : -1;
    }
    // The entry field's three characters while the entry dialog is open, two
    // rows below its prompt.
    std::string FieldText() const {
        // The field starts 8 columns right of the prompt's first character. A short text comes
        // back with its blanks, so a lone Z reads as Z and two spaces.
        const Point prompt = Find("Enter an extension");
        return prompt.x >= 0 ? driver.text(prompt.x + 8, prompt.y + 2, 3) : "no dialog";
    }
};

} // namespace

TEST_F(ExtensionsTest, ShippedTableAsDrawn) {
    Open();
    std::vector<std::vector<Cell>> rows;
    Point at;
    driver.then([&] {
        at = app->extensionsEditor()->origin();
        for (int r = 0; r < 3; ++r) {
            std::vector<Cell> row;
            for (int x = 0; x < 70; ++x) row.push_back(At(WX + 1 + x, WY + 1 + r));
            rows.push_back(row);
        }
    });
    Start();
    Run();
    EXPECT_EQ(at, (Point{WX, WY}));
    ASSERT_EQ(rows.size(), 3u);
    for (int r = 0; r < 3; ++r) {
        const AttrLine want = ExtensionRow(ShippedSettings(), r, 1);
        for (int x = 0; x < 70; ++x) {
            EXPECT_EQ(rows[r][x].ch, want.Char(x)) << r << "," << x;
            EXPECT_EQ(rows[r][x].attr, want.attrs[x]) << r << "," << x;
        }
    }
    // Fixed cells that do not depend on ExtensionRow(): the markers 16 and 17 at both ends of the
    // selected seven-cell slot, a colour in entry 10, whose slot starts at 63, and the dash in the
    // middle of the empty entry 11.
    EXPECT_EQ(rows[0][0], (Cell{16, 0x0F}));
    EXPECT_EQ(rows[0][6], (Cell{17, 0x0F}));
    EXPECT_EQ(rows[0][65].attr, 0x30);
    EXPECT_EQ(rows[1][3], (Cell{'-', 0x70}));
}

// One long walk that begins at entry 1, each key starting from where the last one led. Ctrl+E,
// Ctrl+X, Ctrl+S and Ctrl+D act as Up, Down, Left and Right.
TEST_F(ExtensionsTest, NavigationTable) {
    struct Case {
        std::uint16_t key;
        int to;
    } cases[] = {
        {KB_LEFT, 30},  {KB_RIGHT, 1},   {KB_UP, 30},     {KB_DOWN, 1},    {KB_RIGHT, 2},
        {KB_UP, 21},    {KB_DOWN, 2},    {KB_LEFT, 1},    {KB_LEFT, 30},   {KB_LEFT, 29},
        {KB_DOWN, 10},  {KB_UP, 29},     {KB_UP, 19},     {KB_DOWN, 29},   {KB_RIGHT, 30},
        {KB_DOWN, 1},   {KB_DOWN, 11},   {KB_UP, 1},      {KB_CTRL_X, 11}, {KB_CTRL_X, 21},
        {KB_CTRL_X, 2}, {KB_CTRL_E, 21}, {KB_CTRL_D, 22}, {KB_CTRL_S, 21}, {KB_RIGHT, 22},
        {KB_UP, 12},    {KB_RIGHT, 13},  {KB_RIGHT, 14},  {KB_RIGHT, 15},  {KB_RIGHT, 16},
        {KB_RIGHT, 17}, {KB_RIGHT, 18},  {KB_RIGHT, 19},  {KB_RIGHT, 20},  {KB_DOWN, 30},
    };
    Open();
    std::vector<int> seen;
    std::vector<Cell> marks;
    for (const Case& c : cases) {
        // The target is copied into the callback, because the loop variable is gone when the
        // script runs.
        driver.key(c.key).then([&, to = c.to] {
            seen.push_back(Current());
            // Entry 22 gives row 2 and slot 1, so its left marker is expected at column 4 + 1 + 7
            // = 12 on screen row 4 + 1 + 2 = 7.
            const int r = (to - 1) / 10, k = (to - 1) % 10;
            marks.push_back(At(WX + 1 + 7 * k, WY + 1 + r));
        });
    }
    Start();
    Run();
    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(seen[i], cases[i].to) << i;
        EXPECT_EQ(marks[i].ch, 16) << "marker drawn at entry " << cases[i].to;
    }
}

TEST_F(ExtensionsTest, MouseSelectsTheEntryUnderIt) {
    Open();
    std::vector<int> seen;
    auto look = [&] { seen.push_back(Current()); };
    driver.click(WX + 36, WY + 2).then(look); // sixth slot of row 1: entry 16
    driver.click(WX + 42, WY + 2).then(look); // its last cell
    driver.click(WX + 20, WY + 0).then(look); // the frame: no change
    driver.click(WX + 0, WY + 3).then(look);  // the frame: no change
    // The button stays down from here to release(), so the moves drag the selection along. At
    // offset 30 in the third row, (30 - 1) / 7 = 4 is the fifth slot, hence 20 + 5 = 25.
    driver.press(WX + 1, WY + 1).then(look);  // entry 1, then dragged
    driver.move(WX + 30, WY + 3).then(look);  // entry 25
    driver.move(WX + 30, WY + 12).then(look); // outside the window: no change
    driver.release(WX + 30, WY + 12).then(look);
    Start();
    Run();
    EXPECT_EQ(seen, (std::vector<int>{16, 16, 16, 16, 1, 25, 25, 25}));
}

TEST_F(ExtensionsTest, TypedLettersBecomeCapitals) {
    Open();
    driver.key(KB_RIGHT).key(KB_RIGHT).key(KB_RIGHT).key(KB_RIGHT); // entry 5, "DOC"
    std::string shown;
    driver.key(KB_ENTER).then([&] {
        const Point p = Find("Enter an extension");
        shown = p.x >= 0 ? "dialog" : "";
    });
    // The old text is selected when the dialog opens, so typing replaces DOC instead of adding to
    // it. The first Enter accepts the text, the second keeps the colour that the picker offers.
    driver.type("zip").key(KB_ENTER).key(KB_ENTER);
    Start();
    Run();
    EXPECT_EQ(shown, "dialog");
    EXPECT_EQ(app->block().ExtensionText(4), "ZIP");
    EXPECT_EQ(app->block().extensionColors[4], 0x0C);
}

TEST_F(ExtensionsTest, TheFieldShowsTheTextAsItIsStored) {
    // Typed before the end of the text, and loaded in lower case: the field
    // shows the capitals the entry will hold.
    SettingsBlock block = ShippedSettings();
    block.SetExtensionText(1, "cab");
    Open();
    std::string typedInside, loaded;
    // Home puts the cursor before AB and the c is inserted there, which gives CAB.
    driver.key(KB_ENTER).type("ab").key(KB_HOME).type("c").then([&] { typedInside = FieldText(); });
    driver.key(KB_ENTER).key(KB_ENTER);
    driver.key(KB_RIGHT).key(KB_ENTER).then([&] { loaded = FieldText(); });
    driver.key(KB_ESC);
    Start(block);
    Run();
    EXPECT_EQ(typedInside, "CAB");
    EXPECT_EQ(app->block().ExtensionText(0), "CAB");
    EXPECT_EQ(loaded, "CAB");
}

TEST_F(ExtensionsTest, ACharacterCodePage437LacksKeepsTheSelection) {
    Open();
    std::vector<std::string> fields;
    std::vector<std::uint8_t> selectionAttrs;
    driver.key(KB_ENTER);
    // The euro sign, a CJK ideograph, a Latin letter of two bytes, an emoji.
    for (const char* typed : {"\xe2\x82\xac", "\xe6\x97\xa5", "\xc5\x80", "\xf0\x9f\x98\x80"}) {
        driver.bytes(typed).then([&] {
            fields.push_back(FieldText());
            const Point p = Find("Enter an extension");
            // The colour of the field's first cell is recorded too, since the text alone would
            // look the same after the selection was lost.
            selectionAttrs.push_back(p.x >= 0 ? At(p.x + 8, p.y + 2).attr : 0);
        });
    }
    driver.type("z").then([&] { fields.push_back(FieldText()); });
    driver.key(KB_ESC).key(KB_ESC);
    Start();
    Run();
    // The text stays whole and selected, so that the next key still replaces it.
    EXPECT_EQ(fields, (std::vector<std::string>{"EXE", "EXE", "EXE", "EXE", "Z  "}));
    EXPECT_EQ(selectionAttrs, (std::vector<std::uint8_t>{0x2F, 0x2F, 0x2F, 0x2F}));
}

TEST_F(ExtensionsTest, CancellingTheColourKeepsTheNewText) {
    Open();
    driver.key(KB_RIGHT).key(KB_RIGHT).key(KB_RIGHT).key(KB_RIGHT); // "DOC", 0x0C
    // Enter in the entry dialog stores the text before the picker's answer is known, so Escape in
    // the picker drops only the colour moves.
    driver.key(KB_ENTER).type("TXT").key(KB_ENTER).key(KB_RIGHT).key(KB_DOWN).key(KB_ESC);
    Start();
    Run();
    EXPECT_EQ(app->block().ExtensionText(4), "TXT");
    EXPECT_EQ(app->block().extensionColors[4], 0x0C);
}

TEST_F(ExtensionsTest, CancellingTheTextChangesNothing) {
    Open();
    driver.key(KB_ENTER).type("ab").key(KB_ESC);
    Start();
    Run();
    // Comparing the whole block shows that nothing typed before Escape reached it. Escape closes
    // the dialog alone, and the editor stays open.
    EXPECT_EQ(app->block(), ShippedSettings());
    EXPECT_NE(app->extensionsEditor(), nullptr);
}

TEST_F(ExtensionsTest, EmptiedEntryStaysAHoleWithItsColour) {
    Open();
    // Backspace deletes the whole selected text, and the picker follows even an empty text. Right
    // then moves the colour from 0x0A to 0x0B.
    driver.key(KB_ENTER).key(KB_BACKSPACE).key(KB_ENTER).key(KB_RIGHT).key(KB_ENTER);
    std::string slot;
    driver.then([&] { slot = driver.text(WX + 1, WY + 1, 7); });
    Start();
    Run();
    EXPECT_EQ(app->block().ExtensionText(0), "");
    EXPECT_EQ(app->block().extensionColors[0], 0x0B);
    EXPECT_EQ(app->block().ExtensionText(1), "COM") << "nothing moves";
    EXPECT_EQ(slot, "\x10  -  \x11");
}

TEST_F(ExtensionsTest, SameExtensionTwiceAndCloseShowsTheMenu) {
    Open();
    // Down leads to entry 11, which is empty and has colour 0. A text that entry 1 already holds
    // is accepted, and the last Enter keeps the 0.
    driver.key(KB_DOWN).key(KB_ENTER).type("exe").key(KB_ENTER).key(KB_ENTER);
    bool menuFocused = false;
    std::string button;
    driver.key(KB_ESC).then([&] {
        menuFocused = app->menu()->focused();
        auto* b = dynamic_cast<Button*>(app->menu()->current());
        button = b ? b->title() : "";
    });
    Start();
    Run();
    EXPECT_EQ(app->block().ExtensionText(0), "EXE");
    EXPECT_EQ(app->block().ExtensionText(10), "EXE");
    EXPECT_EQ(app->block().extensionColors[10], 0);
    EXPECT_EQ(app->extensionsEditor(), nullptr);
    EXPECT_TRUE(menuFocused);
    EXPECT_EQ(button, "Extensions & Colors");
}
