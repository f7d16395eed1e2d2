// The default options dialog on the headless driver.
#include "setup/menu_dialog.h"
#include "setup/options_dialog.h"
#include "setup/options_record.h"
#include "setup_fixture.h"
#include "ui/button.h"
#include "ui/cluster.h"
#include "ui/input_line.h"
#include "ui/keys.h"
#include "ui/palette.h"

using namespace luma;
using enum luma::DefaultsByte;
using namespace luma::setup;
using namespace luma::setup::testing;
using namespace luma::ui;

namespace {

// Tests queue keys and callbacks on the driver first, then Start and Run play them. Whatever
// depends on the open dialog is read inside a then callback, at that point in the key sequence.
class OptionsTest : public SetupFixture {
  protected:
    // Opens the dialog from the menu: Default Options is the third button.
    void Open() { driver.key(KB_DOWN).key(KB_DOWN).key(KB_ENTER); }
    // Searches the desktop on each call instead of keeping a pointer, so it gives null once the
    // dialog is closed and finds the new one after reopening.
    OptionsDialog* Dialog() const {
        for (const auto& w : app->desktop()->children())
            if (auto* d = dynamic_cast<OptionsDialog*>(w.get())) return d;
        return nullptr;
    }
    // Needs an open dialog, since the result of Dialog() is used unchecked. The index is the
    // child's place in the dialog: 0 is the check boxes, 1, 3, 5 and 7 are the radio clusters and
    // 9 is the filler line. Reordering the children breaks these tests.
    Cluster* ClusterAt(std::size_t child) const {
        return dynamic_cast<Cluster*>(Dialog()->children()[child].get());
    }
    CheckBoxes* Boxes() const { return dynamic_cast<CheckBoxes*>(ClusterAt(0)); }
    InputLine* Filler() const { return dynamic_cast<InputLine*>(Dialog()->children()[9].get()); }
    // The screen cell of item i's mark.
    const Cell& Mark(Cluster* c, int i) const {
        // Item positions are relative to the cluster, so its origin is added to get screen cells;
        // the mark sits two cells to the right of that.
        const Point p = c->origin() + c->itemPosition(i);
        return At(p.x + 2, p.y);
    }
    Point ItemPoint(Cluster* c, int i) const {
        return c->origin() + c->itemPosition(i) + Point{2, 0};
    }
    // The options as the settings being edited hold them.
    OptionsRecord Options() const { return OptionsFromDefaults(app->block()); }
};

} // namespace

TEST_F(OptionsTest, AsShipped) {
    Open();
    std::vector<char> marks;
    std::vector<std::uint8_t> attrs;
    std::vector<bool> enabled;
    std::vector<std::string> radioMarks;
    std::string filler;
    int boxCursor = -1;
    bool boxesFocused = false;
    driver.then([&] {
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_EQ(Dialog()->origin(), (Point{9, 3}));
        EXPECT_EQ(Dialog()->dataSize(), sizeof(OptionsRecord));
        for (int i = 0; i < 16; ++i) {
            marks.push_back(static_cast<char>(Mark(Boxes(), i).ch));
            attrs.push_back(Mark(Boxes(), i).attr);
            enabled.push_back(Boxes()->itemEnabled(i));
        }
        for (std::size_t c : {1u, 3u, 5u, 7u}) {
            std::string s;
            // Turns each radio cluster into a string with one character per item, so "*...." is
            // five items with the first chosen.
            for (int i = 0; i < ClusterAt(c)->itemCount(); ++i)
                s += Mark(ClusterAt(c), i).ch == 0x07 ? '*' : '.';
            radioMarks.push_back(s);
        }
        const Point f = Filler()->origin();
        filler = driver.text(f.x, f.y, Filler()->width());
        boxCursor = Boxes()->cursorItem();
        boxesFocused = Boxes()->focused();
    });
    Start();
    Run();
    // One character per box: the third, Clear Screen, is off, the other nine usable boxes are on,
    // and the last six are the reserved ones, blank and disabled.
    const std::string expectedMarks = "XX XXXXXXX      ";
    ASSERT_EQ(marks.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(marks[i], expectedMarks[i] == 'X' ? 'X' : ' ') << "box " << i + 1;
        EXPECT_EQ(enabled[i], i < 10) << "box " << i + 1;
        if (i >= 10) {
            EXPECT_EQ(attrs[i], palette::CLUSTER_DISABLED) << i;
        }
    }
    EXPECT_EQ(radioMarks, (std::vector<std::string>{"*.", "*....", "*...", "*..."}));
    EXPECT_NE(filler.find('_'), std::string::npos) << filler;
    EXPECT_EQ(boxCursor, 0);
    EXPECT_TRUE(boxesFocused);
    EXPECT_TRUE(Shows("Pause After Each Screen "));
    EXPECT_TRUE(Shows("Use \"mb\" File Length"));
    EXPECT_TRUE(Shows("Review Timeout Seconds"));
}

// Items run down a column before starting the next. With five items in two rows, 0 and 1 share the
// first column, 2 and 3 the second, and 4 stands alone in the third. The two sort items lie side
// by side.
TEST_F(OptionsTest, ClusterColumns) {
    Open();
    std::vector<Point> sw1, sw2, sort;
    driver.then([&] {
        for (int i = 0; i < 5; ++i) sw1.push_back(ClusterAt(3)->itemPosition(i));
        for (int i = 0; i < 4; ++i) sw2.push_back(ClusterAt(5)->itemPosition(i));
        for (int i = 0; i < 2; ++i) sort.push_back(ClusterAt(1)->itemPosition(i));
    });
    Start();
    Run();
    ASSERT_EQ(sw1.size(), 5u);
    EXPECT_EQ(sw1[0].x, sw1[1].x);
    EXPECT_EQ(sw1[1].y, sw1[0].y + 1);
    EXPECT_EQ(sw1[2].y, sw1[0].y);
    EXPECT_GT(sw1[2].x, sw1[0].x);
    EXPECT_EQ(sw1[3].x, sw1[2].x);
    EXPECT_GT(sw1[4].x, sw1[2].x);
    EXPECT_EQ(sw2[2].y, sw2[0].y);
    EXPECT_EQ(sw2[3].y, sw2[1].y);
    EXPECT_EQ(sort[0].y, sort[1].y);
    EXPECT_GT(sort[1].x, sort[0].x);
}

TEST_F(OptionsTest, NavigationSkipsReservedBoxesAndMovesBetweenControls) {
    Open();
    std::vector<int> cursor;
    std::vector<bool> boxesFocused, fillerFocused;
    // Takes one snapshot after each key, so the numbers in the comments below are the indexes into
    // the three vectors.
    auto look = [&] {
        cursor.push_back(Boxes()->cursorItem());
        boxesFocused.push_back(Boxes()->focused());
        fillerFocused.push_back(Filler()->focused());
    };
    driver.key(KB_UP).then(look);    // 0: Review Mode On -> Show Volume Label, etc.
    driver.key(KB_DOWN).then(look);  // 1: back to Review Mode On
    driver.key(KB_LEFT).then(look);  // 2: to the filler line
    driver.key(KB_RIGHT).then(look); // 3: back to the check boxes
    driver.key(KB_RIGHT).then(look); // 4: to "Sort"
    driver.key(KB_ENTER).then(look); // 5: nothing
    Start();
    Run();
    ASSERT_EQ(cursor.size(), 6u);
    // Up from item 0 wraps past the disabled items 15 to 10 and lands on 9, the last usable box.
    EXPECT_EQ(cursor[0], 9);
    EXPECT_EQ(cursor[1], 0);
    EXPECT_TRUE(fillerFocused[2]);
    EXPECT_TRUE(boxesFocused[3]);
    EXPECT_TRUE(ClusterAt(1)->focused());
    EXPECT_FALSE(boxesFocused[4]);
    EXPECT_NE(Dialog(), nullptr) << "Enter does not close the dialog";
    // Moving the cursor and the focus alone must not alter an option.
    EXPECT_EQ(Options(), OptionsFromDefaults(ShippedSettings()));
}

TEST_F(OptionsTest, EscapeKeepsChangesAndOnlySaveWritesThem) {
    SettingsBlock block = ShippedSettings();
    block.defaults[ByteOf(reservedFlags) + 1] = 0; // bit 11 on, and disabled
    // No radio item has index 7, so this value can survive only if the dialog leaves an untouched
    // choice alone.
    block[defaultSort] = 7;                        // beyond the cluster
    const OptionsRecord before = OptionsFromDefaults(block);
    OptionsRecord afterPlainClose;
    Open();
    // First round: opening and closing without a change must give back the same record, including
    // the reserved bit and the sort value that cannot be shown.
    driver.key(KB_ESC).then([&] { afterPlainClose = Options(); });
    // Toggle Clear Screen by keys, try the mouse on a reserved box, close.
    driver.key(KB_ENTER).key(KB_DOWN).key(KB_DOWN).key(KB_SPACE);
    driver.then([&] {
        // The click position exists only while the dialog is open, so the click, the Escape and
        // the menu checks are queued from inside this callback.
        const Point p = ItemPoint(Boxes(), 11);
        driver.click(p.x, p.y);
        driver.key(KB_ESC);
        driver.then([&] {
            EXPECT_TRUE(app->menu()->visible());
            EXPECT_TRUE(app->menu()->focused());
            auto* b = dynamic_cast<Button*>(app->menu()->current());
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->title(), "Default Options");
        });
    });
    Start(block);
    Run();
    EXPECT_EQ(afterPlainClose, before);
    const OptionsRecord now = Options();
    // Item 2 is bit 2, so Space adds 4 to the flags. The click on reserved item 11 adds or clears
    // nothing.
    EXPECT_EQ(now.optionFlags, before.optionFlags | (1u << 2));
    EXPECT_EQ(now.defaultSort, 7);
    EXPECT_EQ(ReadFile(path), original) << "the file changes only on Save Settings";
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(OptionsTest, OpenedAgainShowsWhatItWasClosedWith) {
    // Clear Screen marked and the filler emptied, closed, and Enter on
    // "Default Options" again.
    Open();
    // Down twice reaches item 2 and Space marks it; Left moves to the filler, Backspace empties it
    // and Escape closes with both changes kept.
    driver.key(KB_DOWN).key(KB_DOWN).key(KB_SPACE).key(KB_LEFT).key(KB_BACKSPACE).key(KB_ESC);
    // Closing returns the focus to the "Default Options" button, so Enter alone reopens the
    // dialog.
    driver.key(KB_ENTER);
    char clearScreenMark = '?';
    std::string filler;
    driver.then([&] {
        ASSERT_NE(Dialog(), nullptr);
        clearScreenMark = static_cast<char>(Mark(Boxes(), 2).ch);
        const Point f = Filler()->origin();
        filler = driver.text(f.x, f.y, Filler()->width());
    });
    Start();
    Run();
    EXPECT_EQ(clearScreenMark, 'X');
    EXPECT_EQ(filler.find('_'), std::string::npos) << filler;
    // The stored byte is inverted: a marked box is kept as 0.
    EXPECT_EQ(app->block()[clearScreen], 0);
    EXPECT_EQ(app->block()[attributeFiller], 0);
}

TEST_F(OptionsTest, MouseAndRadioChoices) {
    SettingsBlock block = ShippedSettings();
    block[defaultSort] = 7;
    Open();
    std::string noneSelected;
    driver.then([&] {
        std::string s;
        // Read before any click: a stored 7 matches none of the five items, so no mark is drawn.
        for (int i = 0; i < 5; ++i) s += Mark(ClusterAt(3), i).ch == 0x07 ? '*' : '.';
        noneSelected = s;
        const Point clear = ItemPoint(Boxes(), 2);
        const Point t = ItemPoint(ClusterAt(3), 4);
        const Point cols = ItemPoint(ClusterAt(7), 3);
        driver.click(clear.x, clear.y).click(t.x, t.y).click(cols.x, cols.y);
        // A click on a label focuses its control.
        const Point label = Dialog()->children()[2]->origin();
        driver.click(label.x + 1, label.y).then([&] { EXPECT_TRUE(ClusterAt(1)->focused()); });
        driver.key(KB_DOWN); // moving selects: "Columns"
        driver.key(KB_ESC);
    });
    Start(block);
    Run();
    EXPECT_EQ(noneSelected, ".....");
    const OptionsRecord now = Options();
    EXPECT_EQ(now.optionFlags & (1u << 2), 1u << 2);
    // The click on item 4 replaces the stored 7 with the item's index; the timeout gets 3 the same
    // way.
    EXPECT_EQ(now.defaultSort, 4);
    EXPECT_EQ(now.reviewTimeout, 3);
    EXPECT_EQ(now.listOrder, 1);
}

TEST_F(OptionsTest, FillerHoldsOneCharacterAndMayBeEmptied) {
    Open();
    // Left from the check boxes reaches the filler. There "a" takes the place of the shipped "_",
    // and "b" is refused because the line is full.
    driver.key(KB_LEFT).type("ab").key(KB_ESC);
    Start();
    Run();
    EXPECT_EQ(Options().fillerLength, 1);
    EXPECT_EQ(Options().filler, 'a');
    EXPECT_EQ(app->block().AttributeFillerText(), "a");
}

TEST_F(OptionsTest, EmptiedFillerStaysEmpty) {
    Open();
    driver.key(KB_LEFT).key(KB_BACKSPACE).key(KB_ESC);
    Start();
    Run();
    // An empty filler is a valid setting with length 0; closing must not bring the shipped
    // character back.
    EXPECT_EQ(Options().fillerLength, 0);
}
