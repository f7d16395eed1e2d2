// The colour grid picker, opened from the extensions editor on entry 1, and
// its live store into the extension's colour.
#include "setup/color_picker.h"
#include "setup/extensions_editor.h"
#include "setup_fixture.h"
#include "ui/keys.h"

using namespace luma;
using namespace luma::setup;
using namespace luma::setup::testing;
using namespace luma::ui;

namespace {

// The grid of the extension picker starts at screen (7, 12).
constexpr int GX = 7, GY = 12;

// Helpers that queue driver steps, to be called before Run, and others that read the app, to be
// called from a step or after Run.
class PickerTest : public SetupFixture {
  protected:
    // From the menu: the extensions editor, Enter on entry 1, Enter on its text.
    void OpenEditor() { driver.key(KB_ENTER); }
    // Needs the editor open on entry 1. The colour is set in a step because the app does not exist
    // while the script is being written. The first Enter opens the text dialog, the second accepts
    // the text unchanged and opens the picker, which starts from the colour just set.
    void OpenPicker(std::uint8_t start) {
        driver.then([this, start] { app->block().extensionColors[0] = start; });
        driver.key(KB_ENTER).key(KB_ENTER);
    }
    std::uint8_t Stored() { return app->block().extensionColors[0]; }
    // Null when the desktop's current view is not a picker.
    ColorPicker* Picker() const { return dynamic_cast<ColorPicker*>(app->desktop()->current()); }
};

} // namespace

TEST_F(PickerTest, PlaceAndStartValue) {
    OpenEditor();
    OpenPicker(0x0A);
    Rect bounds;
    int value = -1;
    ui::Point grid;
    std::uint16_t help = 0;
    driver.then([&] {
        // A failing ASSERT leaves this step alone. The variables then keep their first values,
        // such as -1, and the checks after Run fail too.
        ASSERT_NE(Picker(), nullptr);
        bounds = Picker()->bounds();
        value = Picker()->value();
        grid = Picker()->grid().origin();
        help = Picker()->helpCtx;
    });
    Start();
    Run();
    EXPECT_EQ(bounds, Rect(6, 10, 73, 20));
    EXPECT_EQ(value, 0x0A);
    EXPECT_EQ(grid, (ui::Point{GX, GY}));
    EXPECT_EQ(help, 200);
}

TEST_F(PickerTest, EveryArrowCase) {
    // The low four bits and bit 7 give the column, 0 to 31, and bits 4 to 6 the row, 0 to 7. Right
    // from 0x0F goes to column 16, 0x80. Past a row's end it enters the next row: 0x8F to 0x10. Up
    // from the top row goes to the bottom of the column before: 0x05 to 0x74.
    struct Case {
        std::uint16_t key;
        int from, to;
    } cases[] = {
        {KB_LEFT, 0x00, 0xFF},   {KB_RIGHT, 0xFF, 0x00},  {KB_RIGHT, 0x0F, 0x80},
        {KB_RIGHT, 0x8F, 0x10},  {KB_LEFT, 0x10, 0x8F},   {KB_LEFT, 0x80, 0x0F},
        {KB_UP, 0x00, 0xFF},     {KB_UP, 0x05, 0x74},     {KB_UP, 0x80, 0x7F},
        {KB_UP, 0x85, 0xF4},     {KB_UP, 0x35, 0x25},     {KB_DOWN, 0x7F, 0x80},
        {KB_DOWN, 0xFF, 0x00},   {KB_DOWN, 0x74, 0x05},   {KB_DOWN, 0xF4, 0x85},
        {KB_CTRL_E, 0x35, 0x25}, {KB_CTRL_X, 0x35, 0x45}, {KB_CTRL_S, 0x35, 0x34},
        {KB_CTRL_D, 0x35, 0x36},
    };
    std::vector<int> stored, restored;
    std::vector<std::uint8_t> listAttr;
    OpenEditor();
    for (const Case& c : cases) {
        OpenPicker(static_cast<std::uint8_t>(c.from));
        driver.key(c.key).then([&] {
            stored.push_back(Stored());
            listAttr.push_back(At(7, 5).attr); // the "E" of entry 1 in the list
        });
        // Escape must restore the colour and also leaves the editor on entry 1, where the next
        // OpenPicker has to start.
        driver.key(KB_ESC).then([&] { restored.push_back(Stored()); });
    }
    Start();
    Run();
    ASSERT_EQ(stored.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(stored[i], cases[i].to) << i;
        if (cases[i].to != 0) {
            EXPECT_EQ(listAttr[i], cases[i].to) << "list redrawn live " << i;
        }
        EXPECT_EQ(restored[i], cases[i].from) << "cancel puts the old colour back " << i;
    }
}

TEST_F(PickerTest, MarkersOfTheCurrentCell) {
    OpenEditor();
    OpenPicker(0x00);
    std::vector<Cell> row0;
    driver.then([&] {
        for (int x = 0; x < 4; ++x) row0.push_back(At(GX + x, GY));
    });
    driver.key(KB_LEFT); // 0xFF
    std::vector<Cell> row7;
    driver.then([&] {
        // A value in column c has its sample at x = 2c + 1 with a marker cell on both sides. For
        // 0xFF, c is 31, so the markers are at 62 and 64 and the sample at 63: indices 2, 4 and 3
        // here.
        for (int x = 60; x < 65; ++x) row7.push_back(At(GX + x, GY + 7));
    });
    Start();
    Run();
    ASSERT_EQ(row0.size(), 4u);
    EXPECT_EQ(row0[0], (Cell{16, 0x0F}));
    EXPECT_EQ(row0[1], (Cell{254, 0x00}));
    EXPECT_EQ(row0[2], (Cell{17, 0x0F}));
    EXPECT_EQ(row0[3], (Cell{254, 0x01}));
    ASSERT_EQ(row7.size(), 5u);
    EXPECT_EQ(row7[0], (Cell{' ', 0xFE}));
    EXPECT_EQ(row7[2], (Cell{16, 0x7F}));
    EXPECT_EQ(row7[3], (Cell{254, 0xFF}));
    EXPECT_EQ(row7[4], (Cell{17, 0x7F}));
}

TEST_F(PickerTest, MouseCases) {
    // Two screen columns make one grid column: x = 12 in row 4 is column 6, value 0x46. x = 64
    // lies behind column 31 and its value carries over: 0x30 + 0x80 + 0x10 = 0xC0 in row 3, and in
    // row 7 the sum 0x100 is cut to 0x00.
    struct Case {
        int x, y, value;
    } cases[] = {
        {0, 0, 0x00},  {1, 0, 0x00},  {31, 7, 0x7F}, {32, 0, 0x80},
        {63, 7, 0xFF}, {64, 3, 0xC0}, {64, 7, 0x00}, {12, 4, 0x46},
    };
    std::vector<int> stored;
    OpenEditor();
    for (const Case& c : cases) {
        // 0x55 is none of the expected values, so a click without effect can't pass.
        OpenPicker(0x55);
        driver.click(GX + c.x, GY + c.y).then([&] { stored.push_back(Stored()); });
        driver.key(KB_ENTER);
    }
    Start();
    Run();
    ASSERT_EQ(stored.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(stored[i], cases[i].value) << i;
    EXPECT_EQ(Stored(), 0x46) << "accepted";
}

// Moving outside the grid with the button down brings back the value from before the press, 0x21,
// and not 0x25, which the press itself chose. The drag goes on when the mouse comes back in, and
// the release keeps the last value.
TEST_F(PickerTest, DragOutsideRestoresThePressTimeValue) {
    OpenEditor();
    OpenPicker(0x21);
    std::vector<int> seen;
    auto look = [&] { seen.push_back(Stored()); };
    driver.press(GX + 10, GY + 2).then(look);   // 0x25
    driver.move(GX + 20, GY + 3).then(look);    // 0x3A
    driver.move(GX + 70, GY + 3).then(look);    // outside: the value at the press
    driver.move(GX + 40, GY + 1).then(look);    // 0x94
    driver.release(GX + 40, GY + 1).then(look); // committed
    driver.key(KB_ENTER).then(look);
    Start();
    Run();
    EXPECT_EQ(seen, (std::vector<int>{0x25, 0x3A, 0x21, 0x94, 0x94, 0x94}));
}

TEST_F(PickerTest, BroadcastsCommitAndOtherKeysPassBy) {
    OpenEditor();
    OpenPicker(0x33);
    int afterBroadcast = -1, afterKey = -1;
    // Puts a foreign value into the block behind the picker's back. The broadcast must make the
    // picker store its own value, 0x33, again.
    driver.then([&] {
        app->block().extensionColors[0] = 0x99;
        app->putEvent(Event::broadcast(0x7777));
    });
    // The empty event gives the loop another turn before the look, so that the broadcast put in
    // the queue has been handled.
    driver.event(Event{}).then([&] { afterBroadcast = Stored(); });
    driver.key(KeyForChar('a')).then([&] { afterKey = Stored(); });
    Start();
    Run();
    EXPECT_EQ(afterBroadcast, 0x33);
    EXPECT_EQ(afterKey, 0x33);
}

TEST_F(PickerTest, AcceptingAtTheStartCellKeepsTheColour) {
    OpenEditor();
    OpenPicker(0x4E);
    driver.key(KB_ENTER);
    Start();
    Run();
    EXPECT_EQ(Stored(), 0x4E);
}
