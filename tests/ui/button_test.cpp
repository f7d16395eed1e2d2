// Buttons: pressed by Space, by Enter while focused, by a click; the default
// button on Enter; greyed and out of reach while their command is disabled.
#include "helpers.h"

#include <gtest/gtest.h>

namespace luma::ui {
namespace {

using test::Recorder;
using test::RecordingApp;

// Drives two buttons and an input line through a scripted driver and checks which commands reach
// the application. A test queues keys, clicks and checks on the driver; they take effect when the
// application runs and plays the queue. The application records the commands left over after its
// own handling, and run() empties that list first, so one fixture can serve several runs. Focus
// and disabled commands carry over between runs, so tests set them again where they matter.
struct ButtonFixture : ::testing::Test {
    // Declared before app, which is built on it, so it is also destroyed after app.
    HeadlessDriver driver;
    RecordingApp app{driver};
    Button* a = nullptr; // at screen (12, 4)..(22, 6)
    Button* b = nullptr; // the default button, at (24, 4)..(34, 6)
    InputLine* line = nullptr;

    // Insertion order is the Tab order: A, B, the line. Screen rows are one more than dialog row
    // plus view row: for A, 1 + 2 gives 3, yet it is drawn on row 4.
    void SetUp() override {
        auto d = std::make_unique<Dialog>(Rect(10, 1, 50, 12), "Buttons");
        a = d->insert(std::make_unique<Button>(Rect(2, 2, 12, 4), "A", 200));
        b = d->insert(std::make_unique<Button>(Rect(14, 2, 24, 4), "B", 201, BF_DEFAULT));
        line = d->insert(std::make_unique<InputLine>(Rect(2, 6, 20, 7), 10));
        app.insertWindow(std::move(d));
    }
    std::vector<std::uint16_t> run() {
        app.commands.clear();
        app.run();
        return app.commands;
    }
    using Cmds = std::vector<std::uint16_t>;
};

TEST_F(ButtonFixture, PressedByKeysAndByTheMouse) {
    struct Case {
        const char* what;
        std::function<void(HeadlessDriver&)> script;
        std::vector<std::uint16_t> commands;
    };
    const Case cases[] = {
        {"Space on the focused button", [](HeadlessDriver& d) { d.key(KB_SPACE); }, {200}},
        {"Enter on the focused button", [](HeadlessDriver& d) { d.key(KB_ENTER); }, {200}},
        {"Tab then Space", [](HeadlessDriver& d) { d.key(KB_TAB).key(KB_SPACE); }, {201}},
        {"Enter in the input line presses the default",
         [](HeadlessDriver& d) { d.key(KB_SHIFT_TAB).key(KB_ENTER); },
         {201}},
        {"click", [](HeadlessDriver& d) { d.click(15, 4); }, {200}},
        {"click on the shadow row", [](HeadlessDriver& d) { d.click(15, 5); }, {200}},
        {"press inside, release outside",
         [](HeadlessDriver& d) { d.press(15, 4).release(40, 9); },
         {}},
        {"press, drag out and back in, release",
         [](HeadlessDriver& d) { d.press(15, 4).move(40, 9).move(16, 4).release(16, 4); },
         {200}},
        {"click on the other button", [](HeadlessDriver& d) { d.click(26, 4); }, {201}},
    };
    for (const Case& c : cases) {
        // An earlier case may have left the focus on B or the line, and the key cases start from
        // A.
        a->select();
        c.script(driver);
        EXPECT_EQ(run(), c.commands) << c.what;
    }
}

TEST_F(ButtonFixture, TheFocusedButtonIsTheDefault) {
    EXPECT_TRUE(a->showsAsDefault());
    EXPECT_FALSE(b->showsAsDefault());
    line->select();
    EXPECT_FALSE(a->showsAsDefault());
    EXPECT_TRUE(b->showsAsDefault());
    driver.then([&] {
        EXPECT_EQ(driver.cell(12, 4).attr, 0x20); // normal
        EXPECT_EQ(driver.cell(24, 4).attr, 0x2B); // default
    });
    // Has to run before a->select(), or the queued check would find A focused instead of the line.
    app.run();
    a->select();
    driver.then([&] {
        EXPECT_EQ(driver.cell(12, 4).attr, 0x2F); // focused
        EXPECT_EQ(driver.cell(24, 4).attr, 0x20);
    });
    app.run();
}

TEST_F(ButtonFixture, DrawsItsTitleCentredWithAShadow) {
    driver.then([&] {
        // Of the ten columns the face takes nine, 12 to 20, with the title in the middle at 16;
        // column 21 holds the shadow. The row below starts its shadow one column in, at 13.
        EXPECT_EQ(driver.text(12, 4, 10), "    A    \xDC");
        EXPECT_EQ(driver.text(12, 5, 10), " \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF");
        EXPECT_EQ(driver.cell(21, 4).attr, 0x70);
        EXPECT_EQ(driver.cell(13, 5).attr, 0x70);
    });
    app.run();
}

TEST_F(ButtonFixture, ADisabledCommandGreysItsButtonAndKeepsItOutOfReach) {
    app.disableCommand(200);
    line->select();
    // Column 16 holds the title letter. If the click pressed A, run() below would return 200.
    driver.then([&] { EXPECT_EQ(driver.cell(16, 4).attr, 0x28); })
        .click(15, 4)
        .key(KB_TAB) // from the input line: over A to B
        .then([&] { EXPECT_TRUE(b->focused()); })
        .key(KB_TAB)
        .then([&] { EXPECT_TRUE(line->focused()); });
    EXPECT_EQ(run(), Cmds{});
    EXPECT_FALSE(a->canFocus());
    app.enableCommand(200);
    EXPECT_TRUE(a->canFocus());
    driver.click(15, 4);
    EXPECT_EQ(run(), Cmds{200});
}

TEST_F(ButtonFixture, AFocusedButtonLosesTheFocusWhenItsCommandGoesOff) {
    EXPECT_TRUE(a->focused());
    app.disableCommand(200);
    driver.then([&] { EXPECT_TRUE(b->focused()); });
    app.run();
    // Shows that the queued check was reached; a script cut short would otherwise pass unnoticed.
    EXPECT_TRUE(driver.scriptDone());
}

TEST_F(ButtonFixture, ChangingTheCommandSetBroadcastsOnce) {
    auto* listener = app.insertWindow(std::make_unique<Window>(Rect(0, 14, 20, 18), ""));
    auto* rec = static_cast<Window*>(listener)->insert(
        std::make_unique<Recorder>(Rect(1, 1, 5, 2), EV_BROADCAST));
    auto changes = [&] {
        int n = 0;
        for (const Event& e : rec->seen) n += e.command == CM_COMMAND_SET_CHANGED;
        return n;
    };
    app.disableCommand(300);
    app.disableCommand(301);
    // Both changes came before the run and share one broadcast. Disabling 300 again sends none,
    // and enabling it raises the count to 2. Each Space gives the loop an event to handle between
    // a change and its check.
    driver.then([&] { EXPECT_EQ(changes(), 1); })
        .then([&] { app.disableCommand(300); }) // no change
        .key(KB_SPACE)
        .then([&] { EXPECT_EQ(changes(), 1); })
        .then([&] { app.enableCommand(300); })
        .key(KB_SPACE)
        .then([&] { EXPECT_EQ(changes(), 2); });
    app.run();
    EXPECT_FALSE(app.commandEnabled(301));
    EXPECT_TRUE(app.commandEnabled(300));
}

TEST_F(ButtonFixture, ABroadcastButtonSendsItsCommandToEveryView) {
    auto d = std::make_unique<Dialog>(Rect(0, 14, 30, 20), "");
    auto* rec = d->insert(std::make_unique<Recorder>(Rect(1, 1, 5, 2), EV_BROADCAST));
    auto* bb = d->insert(std::make_unique<Button>(Rect(6, 1, 16, 3), "Bc", 400, BF_BROADCAST));
    app.insertWindow(std::move(d));
    // The recorder is selectable and was inserted first, so the button must be given the focus for
    // Space to reach it.
    bb->select();
    driver.key(KB_SPACE);
    // The command travels as a broadcast, not as EV_COMMAND, so the application records nothing.
    EXPECT_EQ(run(), Cmds{});
    ASSERT_FALSE(rec->seen.empty());
    EXPECT_EQ(rec->seen.back().command, 400);
    EXPECT_EQ(rec->seen.back().info, bb);
}

} // namespace
} // namespace luma::ui
