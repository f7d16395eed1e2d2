// The status line: hint sets by help context, key translation before the
// focused view, invisible bindings, clicks, disabled commands, and the
// redraw when the focus moves to another help context.
#include "helpers.h"

#include <gtest/gtest.h>

namespace luma::ui {
namespace {

using test::Recorder;
using test::RecordingDialog;

const std::string MOVE_HINT = "~\x1b\x1a\x18\x19~ = Move";

std::vector<StatusDef> Hints() {
    return {
        {0, 19, {{"~Enter~= Accept", KB_ENTER, CM_OK}}},
        {300,
         399,
         {{MOVE_HINT, 0, CM_OK},
          {"~Escape~= Close", KB_ESC, 111},
          {"", KB_RIGHT, 150},
          {"", KB_LEFT, 151}}},
    };
}

struct StatusFixture : ::testing::Test {
    HeadlessDriver driver;
    Application app{driver, Hints()};
    RecordingDialog* dialog = nullptr;
    Recorder* inner = nullptr;
    Recorder* other = nullptr;

    void SetUp() override {
        auto d = std::make_unique<RecordingDialog>(Rect(10, 3, 50, 15), "");
        inner = d->insert(std::make_unique<Recorder>(Rect(2, 2, 10, 3)));
        other = d->insert(std::make_unique<Recorder>(Rect(2, 4, 10, 5)));
        d->helpCtx = 300;
        dialog = static_cast<RecordingDialog*>(app.insertWindow(std::move(d)));
    }
    std::string statusRow() const { return driver.text(0, 24); }
};

TEST_F(StatusFixture, HintKeysBecomeCommandsBeforeTheFocusedViewSeesThem) {
    struct Case {
        std::uint16_t key;
        std::uint16_t command; // 0: the key reaches the focused view
    };
    const Case cases[] = {
        {KB_RIGHT, 150}, // invisible binding
        {KB_LEFT, 151},  // invisible binding
        {KB_ESC, 111},   // shown hint with a key
        {KB_ENTER, 0},   // bound only in another hint set
        {KB_UP, 0},      // the move hint has no key
        {KeyForChar('a'), 0},
    };
    for (const Case& c : cases) driver.key(c.key);
    app.run();
    std::vector<std::uint16_t> expectedCommands, expectedKeys;
    for (const Case& c : cases)
        (c.command ? expectedCommands : expectedKeys).push_back(c.command ? c.command : c.key);
    EXPECT_EQ(inner->keys(), expectedKeys);
    // Commands pass the focused view and its dialog sees them.
    EXPECT_EQ(dialog->commands, expectedCommands);
}

TEST_F(StatusFixture, ShowsTheHintsOfTheFocusedHelpContextWithMarkup) {
    driver.then([&] {
        // The no-key move hint is shown, the empty-text bindings are not.
        EXPECT_EQ(statusRow().substr(0, 29), " \x1b\x1a\x18\x19 = Move  Escape= Close  ");
        for (int x = 1; x <= 4; ++x) EXPECT_EQ(driver.cell(x, 24).attr, 0x74) << x;
        EXPECT_EQ(driver.cell(5, 24).attr, 0x70);
        EXPECT_EQ(driver.cell(14, 24).attr, 0x74); // "Escape"
        EXPECT_EQ(driver.cell(20, 24).attr, 0x70); // "="
    });
    app.run();
    EXPECT_GT(driver.flushCount(), 0);
}

TEST_F(StatusFixture, ClickingAShownHintIssuesItsCommand) {
    struct Case {
        int x;
        std::vector<std::uint16_t> commands;
    };
    const Case cases[] = {
        {0, {CM_OK}}, {12, {CM_OK}}, {13, {111}}, {27, {111}}, {28, {}}, {70, {}},
    };
    for (const Case& c : cases) {
        dialog->commands.clear();
        driver.click(c.x, 24);
        app.run();
        EXPECT_EQ(dialog->commands, c.commands) << "column " << c.x;
    }
}

TEST_F(StatusFixture, HelpContextZeroPassesToTheOwner) {
    // inner: 0 -> dialog's 300; other: its own 5 -> the 0-19 set.
    other->helpCtx = 5;
    driver.then([&] { EXPECT_EQ(app.currentHelpCtx(), 300); })
        .key(KB_TAB)
        .then([&] {
            EXPECT_EQ(app.currentHelpCtx(), 5);
            EXPECT_EQ(statusRow().substr(0, 17), " Enter= Accept   ");
        })
        .key(KB_ENTER)
        .key(KB_TAB)
        .then([&] { EXPECT_EQ(statusRow().substr(0, 11), " \x1b\x1a\x18\x19 = Mov"); });
    app.run();
    EXPECT_EQ(dialog->commands, std::vector<std::uint16_t>{CM_OK});
    EXPECT_TRUE(driver.scriptDone());
}

TEST_F(StatusFixture, WithEveryContextAtZeroTheApplicationsContextDecides) {
    dialog->helpCtx = 0;
    driver.key(KB_ENTER).key(KB_ESC);
    app.run();
    EXPECT_EQ(app.currentHelpCtx(), 0);
    EXPECT_EQ(dialog->commands, std::vector<std::uint16_t>{CM_OK});
    EXPECT_EQ(inner->keys(), std::vector<std::uint16_t>{KB_ESC});
}

TEST_F(StatusFixture, AContextOutsideEverySetShowsNothingAndTranslatesNothing) {
    dialog->helpCtx = 1000;
    driver.then([&] { EXPECT_EQ(statusRow(), std::string(80, ' ')); }).key(KB_ESC);
    app.run();
    EXPECT_EQ(inner->keys(), std::vector<std::uint16_t>{KB_ESC});
    EXPECT_TRUE(dialog->commands.empty());
}

TEST_F(StatusFixture, ADisabledCommandIsGreyedAndItsKeyPassesThrough) {
    app.disableCommand(111);
    driver
        .then([&] {
            EXPECT_EQ(driver.cell(14, 24).attr, 0x78);
            EXPECT_EQ(driver.cell(20, 24).attr, 0x78);
        })
        .key(KB_ESC)
        .click(15, 24);
    app.run();
    EXPECT_EQ(inner->keys(), std::vector<std::uint16_t>{KB_ESC});
    EXPECT_TRUE(dialog->commands.empty());
}

TEST_F(StatusFixture, AModalDialogStillGetsTheStatusLineClicks) {
    auto d = std::make_unique<Dialog>(Rect(0, 0, 20, 6), "");
    d->helpCtx = 10;
    driver.click(3, 24); // "Enter= Accept" issues OK, which ends the run
    EXPECT_EQ(app.executeDialog(std::move(d), nullptr), CM_OK);
}

} // namespace
} // namespace luma::ui
