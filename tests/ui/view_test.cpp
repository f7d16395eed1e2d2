// Views and windows: centring, resizing, the first-click option, event
// masks, the mouse after a press, raw attributes, frames and shadows,
// labels, static text, and the key code helpers.
#include "helpers.h"

#include <gtest/gtest.h>

namespace luma::ui {
namespace {

using test::Recorder;

// Checks the key code helpers by table, then views and windows on a headless 80x25 screen, then
// the wrapping of text. Screen tests queue their script first and app.run plays it, so painting
// and event delivery are checked in callbacks or after the run, while inserting, hiding and
// showing move the focus at once. Window bounds count from the desktop, which starts at screen row
// 1, so a view's screen row is the sum of its own row, its window's row and 1.
TEST(Keys, CharactersGetTheirBiosScanCodes) {
    struct Case {
        std::uint8_t ch;
        std::uint16_t key;
    };
    // The high byte is the scan code and the low byte the character: a and A share 0x1E and differ
    // in 0x61 and 0x41. 0x82 is on no key, so its scan code is 0.
    const Case cases[] = {
        {'\r', KB_ENTER}, {0x1B, KB_ESC}, {'\t', KB_TAB},    {0x08, KB_BACKSPACE}, {' ', KB_SPACE},
        {'a', 0x1E61},    {'A', 0x1E41},  {'z', 0x2C7A},     {'1', 0x0231},        {'0', 0x0B30},
        {'!', 0x0221},    {'~', 0x297E},  {0x13, KB_CTRL_S}, {0x04, KB_CTRL_D},    {0x82, 0x0082},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyForChar(c.ch), c.key) << int(c.ch);
}

TEST(Keys, ControlKeysMapToArrows) {
    struct Case {
        std::uint16_t in, out;
    };
    // Plain s sits on the same physical key as Ctrl+S, so the mapping must compare the whole code
    // and not the scan code alone. Keys outside the four pass through unchanged.
    const Case cases[] = {
        {KB_CTRL_S, KB_LEFT}, {KB_CTRL_D, KB_RIGHT}, {KB_CTRL_E, KB_UP}, {KB_CTRL_X, KB_DOWN},
        {KB_LEFT, KB_LEFT},   {KB_ENTER, KB_ENTER},  {0x1F73, 0x1F73}, // plain 's'
    };
    for (const Case& c : cases) EXPECT_EQ(CtrlToArrow(c.in), c.out) << std::hex << c.in;
}

struct AppFixture : ::testing::Test {
    HeadlessDriver driver;
    Application app{driver};
};

TEST_F(AppFixture, TheScreenHasMenuBarDesktopAndStatusLine) {
    EXPECT_EQ(app.menuBar()->bounds(), Rect(0, 0, 80, 1));
    // The right and bottom edges are exclusive: rows 1 to 23, a height of 23.
    EXPECT_EQ(app.desktop()->bounds(), Rect(0, 1, 80, 24));
    EXPECT_EQ(app.statusLine()->bounds(), Rect(0, 24, 80, 25));
    driver.then([&] {
        EXPECT_EQ(driver.cell(5, 0).attr, 0x70);
        EXPECT_EQ(driver.cell(5, 10).ch, 0xB0);
        EXPECT_EQ(driver.cell(5, 10).attr, 0x17);
        EXPECT_EQ(driver.cell(5, 24).attr, 0x70);
    });
    app.run();
}

TEST_F(AppFixture, CentredWindowsStayCentredWhenTheScreenChangesSize) {
    auto* both = app.insertWindow(std::make_unique<Window>(Rect(3, 3, 31, 18), ""));
    auto* across = app.insertWindow(std::make_unique<Window>(Rect(5, 2, 25, 4), ""));
    EXPECT_EQ(both->bounds(), Rect(3, 3, 31, 18)); // options set after insertion do nothing yet
    both->options |= OF_CENTERED;
    // Centring is worked out in ownerResized, so a flag set after insertion needs this call to
    // take effect.
    both->ownerResized();
    across->options |= OF_CENTER_X;
    across->ownerResized();
    // (80 - 28) / 2 is 26, and (23 - 15) / 2 rounds down to 4.
    EXPECT_EQ(both->bounds(), Rect(26, 4, 54, 19)); // 28x15 on 80x23
    // Only the column is centred, (80 - 20) / 2 = 30; row 2 is kept, here and after the resize.
    EXPECT_EQ(across->bounds(), Rect(30, 2, 50, 4));
    driver.resize(100, 30).then([&] {
        EXPECT_EQ(app.desktop()->bounds(), Rect(0, 1, 100, 29));
        EXPECT_EQ(app.statusLine()->bounds(), Rect(0, 29, 100, 30));
        // The desktop is now 100x28, which gives (100 - 28) / 2 = 36 and (28 - 15) / 2 = 6.
        EXPECT_EQ(both->bounds(), Rect(36, 6, 64, 21));
        EXPECT_EQ(across->bounds(), Rect(40, 2, 60, 4));
        EXPECT_EQ(driver.screen().width(), 100);
        EXPECT_EQ(driver.cell(99, 29).attr, 0x70); // painted at the new size
    });
    app.run();
    EXPECT_TRUE(driver.scriptDone());
}

TEST_F(AppFixture, APressThatSelectsIsUsedUpUnlessTheViewAsksForIt) {
    auto* left = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 30, 10), ""));
    auto* withFirstClick = left->insert(std::make_unique<Recorder>(Rect(1, 1, 10, 2)));
    auto* without = left->insert(std::make_unique<Recorder>(Rect(1, 3, 10, 4)));
    // The complement is computed as int, so the cast brings it back to the width of options.
    without->options &= static_cast<std::uint16_t>(~OF_FIRST_CLICK);
    // Inserted last, so it takes the focus and the left window has to be brought forward by a
    // press.
    auto* right = app.insertWindow(std::make_unique<Window>(Rect(40, 0, 70, 10), ""));
    EXPECT_TRUE(right->focused());
    auto presses = [](const Recorder* r) {
        int n = 0;
        for (const Event& e : r->seen) n += e.what == EV_MOUSE_DOWN;
        return n;
    };
    // Screen rows: the desktop starts at row 1.
    driver
        .press(3, 2) // brings the left window forward; the window has no first click
        .then([&] {
            EXPECT_TRUE(left->focused());
            EXPECT_EQ(presses(withFirstClick), 0);
        })
        .press(3, 2) // seen: already selected
        .press(3, 4) // selects the other view, used up
        .then([&] {
            EXPECT_TRUE(without->focused());
            EXPECT_EQ(presses(without), 0);
        })
        .press(3, 4)
        .press(3, 2); // selects the first-click view and is also seen by it
    app.run();
    // Of the five presses this view sees the second and the fifth; the first was used up by
    // bringing its window forward.
    EXPECT_EQ(presses(withFirstClick), 2);
    // Only the fourth arrives, since the third was used up by selecting the view.
    EXPECT_EQ(presses(without), 1);
}

TEST_F(AppFixture, EventMasksDecideWhatReachesAView) {
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 30, 10), ""));
    auto* keysOnly = w->insert(std::make_unique<Recorder>(Rect(1, 1, 10, 2), EV_KEY_DOWN));
    auto* broadcasts = w->insert(std::make_unique<Recorder>(Rect(1, 3, 10, 4), EV_BROADCAST));
    // The press at (3, 2) lands on keysOnly, whose mask leaves out the mouse, and neither mask
    // lets command 601 in.
    driver.key(KB_SPACE).event(Event::broadcast(600)).command(601).press(3, 2);
    app.run();
    ASSERT_EQ(keysOnly->seen.size(), 1u);
    EXPECT_EQ(keysOnly->seen[0].keyCode, KB_SPACE);
    ASSERT_EQ(broadcasts->seen.size(), 1u);
    EXPECT_EQ(broadcasts->seen[0].command, 600);
}

// Handles a press and follows the mouse until the release, anywhere.
struct Tracker : View {
    std::vector<Event> seen;
    // The mask is widened so that moves and the release are let in as well as the press.
    explicit Tracker(const Rect& r) : View(r) { eventMask = EV_ALL; }
    void handleEvent(Event& ev) override {
        View::handleEvent(ev);
        if (ev.what & EV_MOUSE) {
            // Copied before clearEvent, which would otherwise wipe what the test wants to look at.
            seen.push_back(ev);
            clearEvent(ev);
        }
    }
};

TEST_F(AppFixture, MovesAndTheReleaseGoToTheViewThatTookThePress) {
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 30, 10), ""));
    auto* t = w->insert(std::make_unique<Tracker>(Rect(1, 1, 5, 3)));
    // The second move and the first release lie outside the view and must still reach it. That
    // release ends the tracking, so the last two events are not seen although they lie inside.
    driver.press(2, 2).move(50, 20).move(3, 3).release(60, 0).move(2, 2).release(2, 2);
    app.run();
    ASSERT_EQ(t->seen.size(), 4u); // nothing after the first release
    EXPECT_EQ(t->seen[1].what, EV_MOUSE_MOVE);
    EXPECT_EQ(t->seen[1].mouse, (Point{50, 20}));
    EXPECT_EQ(t->seen[3].what, EV_MOUSE_UP);
    // The view's corner is at screen (1, 2), so (60, 0) becomes (59, -2); local coordinates may be
    // negative.
    EXPECT_EQ(t->makeLocal(t->seen[3].mouse), (Point{59, -2}));
}

// Follows the mouse in a loop of its own, as a drag handler may.
struct Dragger : View {
    std::vector<Point> path;
    explicit Dragger(const Rect& r) : View(r) {}
    void handleEvent(Event& ev) override {
        View::handleEvent(ev);
        // Other events are left uncleared, so they can go on to other handlers.
        if (ev.what != EV_MOUSE_DOWN) return;
        path.push_back(makeLocal(ev.mouse));
        while (mouseEvent(ev, EV_MOUSE_MOVE)) path.push_back(makeLocal(ev.mouse));
        // mouseEvent returns false on the release but leaves it in ev, so the last point is still
        // there to be read.
        path.push_back(makeLocal(ev.mouse)); // the release
        clearEvent(ev);
    }
};

TEST_F(AppFixture, AViewCanFollowTheMouseInItsOwnLoop) {
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(10, 5, 40, 15), ""));
    auto* d = w->insert(std::make_unique<Dragger>(Rect(1, 1, 20, 5)));
    driver.press(12, 7).key(KB_SPACE).move(14, 8).move(0, 0).release(13, 7);
    app.run();
    // The view's corner is at screen (11, 7), so the press at (12, 7) becomes (1, 0) and the move
    // to (0, 0) becomes (-11, -7). The Space key in between adds no point.
    EXPECT_EQ(d->path, (std::vector<Point>{{1, 0}, {3, 1}, {-11, -7}, {2, 0}}));
}

// Draws attributes as they are.
struct RawView : View {
    using View::View;
    // Coordinates are local to the view, which is 8 columns wide and 1 row high here.
    void draw(Canvas& c) override {
        c.put(0, 0, 0xFE, 0x8F);
        c.put(1, 0, 0x10, 0xC4);
        c.put(-1, 0, 'x', 0x11); // outside: dropped
        c.put(40, 0, 'x', 0x11);
    }
};

TEST_F(AppFixture, AttributesReachTheScreenAsTheyAre) {
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 10, 4), ""));
    w->insert(std::make_unique<RawView>(Rect(1, 1, 9, 2)));
    driver.then([&] {
        EXPECT_EQ(driver.cell(1, 2), (Cell{0xFE, 0x8F}));
        EXPECT_EQ(driver.cell(2, 2), (Cell{0x10, 0xC4}));
        // The view starts at screen column 1, so its column -1 would have been this frame cell,
        // and its column 40 is the cell checked next.
        EXPECT_EQ(driver.cell(0, 2).ch, 0xBA); // the frame, not the dropped 'x'
        EXPECT_NE(driver.cell(41, 2).ch, 'x');
    });
    app.run();
}

TEST_F(AppFixture, WindowsHaveFramesTitlesAndShadows) {
    auto* inactive = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 20, 6), "Back"));
    app.insertWindow(std::make_unique<Dialog>(Rect(30, 2, 50, 8), "Front"));
    EXPECT_FALSE(inactive->selected());
    driver.then([&] {
        // The focused dialog: double lines, title centred, light grey inside.
        EXPECT_EQ(driver.text(30, 3, 20),
                  "\xC9\xCD\xCD\xCD\xCD\xCD Front \xCD\xCD\xCD\xCD\xCD\xCD\xBB");
        EXPECT_EQ(driver.cell(30, 4).ch, 0xBA);
        // The bottom row is 7 on the desktop because the edge 8 is exclusive, and so 8 on the
        // screen.
        EXPECT_EQ(driver.cell(30, 8), (Cell{0xC8, 0x7F}));
        EXPECT_EQ(driver.cell(31, 4), (Cell{' ', 0x70}));
        // The window behind: single lines in grey.
        EXPECT_EQ(driver.cell(0, 1), (Cell{0xDA, 0x78}));
        // Six characters centred in 20 columns start at column 7.
        EXPECT_EQ(driver.text(7, 1, 6), " Back ");
        // Shadows: two columns on the right, one row below, offset by one.
        EXPECT_EQ(driver.cell(50, 3).attr, 0x17); // the top row casts none
        // The dialog covers columns 30 to 49 and screen rows 3 to 8. Its shadow therefore takes
        // columns 50 and 51 in rows 4 to 9, and row 9 from column 32 to 51; the cells just outside
        // keep the desktop's 0x17.
        EXPECT_EQ(driver.cell(50, 4).attr, 0x08);
        EXPECT_EQ(driver.cell(51, 9).attr, 0x08);
        EXPECT_EQ(driver.cell(50, 4).ch, 0xB0); // the desktop shows through, dimmed
        EXPECT_EQ(driver.cell(31, 9).attr, 0x17);
        EXPECT_EQ(driver.cell(32, 9).attr, 0x08);
        EXPECT_EQ(driver.cell(52, 9).attr, 0x17);
    });
    app.run();
}

TEST_F(AppFixture, ALabelShowsItsControlsFocusAndAClickFocusesIt) {
    auto d = std::make_unique<Dialog>(Rect(0, 0, 40, 8), "");
    auto* first = d->insert(std::make_unique<InputLine>(Rect(10, 1, 20, 2), 5));
    auto* second = d->insert(std::make_unique<InputLine>(Rect(10, 3, 20, 4), 5));
    // Holds a plain pointer to the control it names. Both belong to the same dialog, and moving
    // the unique_ptr does not move the controls, so the pointers stay good.
    d->insert(std::make_unique<Label>(Rect(2, 3, 9, 4), "Second", second));
    app.insertWindow(std::move(d));
    EXPECT_TRUE(first->focused());
    driver
        .then([&] {
            EXPECT_EQ(driver.text(2, 4, 7), " Second");
            EXPECT_EQ(driver.cell(3, 4).attr, 0x70);
        })
        .click(4, 4)
        .then([&] {
            EXPECT_TRUE(second->focused());
            // The brighter attribute follows the focus of the linked control, not of the label.
            EXPECT_EQ(driver.cell(3, 4).attr, 0x7F);
        });
    app.run();
    EXPECT_TRUE(driver.scriptDone());
}

TEST_F(AppFixture, HidingTheFocusedControlMovesTheFocusOn) {
    auto d = std::make_unique<Dialog>(Rect(0, 0, 40, 8), "");
    auto* a = d->insert(std::make_unique<Recorder>(Rect(1, 1, 5, 2)));
    auto* b = d->insert(std::make_unique<Recorder>(Rect(1, 2, 5, 3)));
    app.insertWindow(std::move(d));
    a->hide();
    EXPECT_TRUE(b->focused());
    a->show();
    // Showing a view again gives it the focus, even though b had it in the meantime.
    EXPECT_TRUE(a->focused());
    // b does not have the focus at this point, so hiding it changes nothing for a. Hiding a next
    // leaves no view to take over, and current becomes null.
    b->hide();
    a->hide();
    EXPECT_EQ(a->owner()->current(), nullptr);
    // A press on a hidden view reaches nothing.
    driver.click(2, 2);
    app.run();
    EXPECT_TRUE(a->seen.empty());
}

TEST(StaticTextLayout, WrapsAtBlanksAndCentresMarkedLines) {
    // "Enter the name" would need 14 columns, so the line breaks at the blank before it, and that
    // blank is dropped. A word longer than the width is cut, as "abcdefghij" is at 4.
    EXPECT_EQ(WrapText("Enter the name of the file", 12),
              (std::vector<std::string>{"Enter the", "name of the", "file"}));
    EXPECT_EQ(WrapText("one\ntwo", 10), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(WrapText("abcdefghij", 4), (std::vector<std::string>{"abcd", "efgh", "ij"}));
    // The leading 0x03 marks its line as centred and is not drawn: "mid" in 11 columns gets 4
    // blanks on each side. The mark holds for one line only, so "left" stays at the left.
    StaticText t(Rect(0, 0, 11, 2), "\x03"
                                    "mid\nleft");
    ScreenBuffer screen(11, 2);
    // Paints straight into a buffer, so neither an application nor a driver is needed.
    PaintView(t, screen);
    EXPECT_EQ(screen.text(0, 0), "    mid    ");
    EXPECT_EQ(screen.text(0, 1), "left       ");
    EXPECT_EQ(screen.at(0, 0).attr, 0x70);
}

} // namespace
} // namespace luma::ui
