// Modal runs: execute-dialog with data records, the commands that end a
// dialog, validation, modeless windows, message boxes and the event loop.
#include "helpers.h"
#include "ui/message_box.h"

#include <cstring>
#include <gtest/gtest.h>

namespace luma::ui {
namespace {

using test::CountedWindow;
using test::RecordingApp;

#pragma pack(push, 1)
// Runs dialogs without a terminal: a test queues keys, commands, clicks and checks on the headless
// driver, then starts executeDialog, MessageBox or run, which works through that queue before
// returning. The queue must therefore be filled first, and checks on the open dialog have to be
// queued between the inputs. The packed record is what a dialog loads from and writes back to, its
// fields in the order of the dialog's data controls. The fixture's status line turns Enter and Esc
// into OK and Cancel, so even dialogs without buttons can be ended.
struct Record {
    // Byte 0 holds the length and up to 10 characters follow, matching the input line's limit of
    // 10.
    std::uint8_t text[11];
    // One bit for each check box, the first item in bit 0.
    std::uint16_t boxes;
    // Index of the chosen item, so 1 is "y".
    std::uint16_t radio;
};
#pragma pack(pop)

std::vector<StatusDef> Hints() {
    return {{0, 0xFFFF, {{"~Enter~ OK", KB_ENTER, CM_OK}, {"~Esc~ Cancel", KB_ESC, CM_CANCEL}}}};
}

// The insertion order sets both the Tab order and the layout of Record; the static text takes no
// bytes there. Reordering the controls means reordering the record.
std::unique_ptr<Dialog> RecordDialog() {
    auto d = std::make_unique<Dialog>(Rect(0, 0, 40, 10), "Record");
    d->options |= OF_CENTERED;
    d->insert(std::make_unique<InputLine>(Rect(2, 2, 14, 3), 10));
    d->insert(std::make_unique<StaticText>(Rect(2, 3, 14, 4), "no data"));
    d->insert(std::make_unique<CheckBoxes>(Rect(2, 4, 20, 6), std::vector<std::string>{"a", "b"}));
    d->insert(
        std::make_unique<RadioButtons>(Rect(20, 4, 38, 6), std::vector<std::string>{"x", "y"}));
    return d;
}

Record Initial() {
    // Zeroing the bytes after the text gives the later memcmp checks a fully defined record to
    // compare.
    Record r{};
    // The literal is split because a hex escape takes as many hex digits as follow, and a, b and c
    // are hex digits. The 4 bytes are the length 3 and "abc".
    std::memcpy(r.text,
                "\x03"
                "abc",
                4);
    r.boxes = 0x0001;
    r.radio = 1;
    return r;
}

struct ModalFixture : ::testing::Test {
    int released = 0; // outlives the application and its windows
    // Declared before the application that is built on it, so it is also destroyed after it.
    HeadlessDriver driver;
    RecordingApp app{driver, Hints()};
};

TEST_F(ModalFixture, ExecuteDialogLoadsTheRecordAndReadsItBack) {
    Record rec = Initial();
    driver.then([&] { EXPECT_EQ(driver.text(23, 9, 3), "abc") << driver.dump(); })
        .type("xyz")
        .key(KB_TAB)
        .key(KB_SPACE) // check box "a" off
        .key(KB_TAB)
        .key(KB_UP) // radio back to "x"
        .key(KB_ENTER);
    // The typed "xyz" replaces the loaded "abc" instead of following it. One Tab then reaches the
    // check boxes, passing over the static text.
    EXPECT_EQ(app.executeDialog(RecordDialog(), &rec), CM_OK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rec.text + 1), rec.text[0]), "xyz");
    // The plus makes a copy, because EXPECT_EQ takes references and a packed field cannot safely
    // be bound to one: this one lies at odd offset 11.
    EXPECT_EQ(+rec.boxes, 0);
    EXPECT_EQ(+rec.radio, 0);
}

TEST_F(ModalFixture, TheRecordIsReadBackUnlessTheRunEndsWithCancel) {
    struct Case {
        std::uint16_t command;
        bool readBack;
    };
    for (Case c :
         {Case{CM_OK, true}, Case{CM_CANCEL, false}, Case{CM_YES, true}, Case{CM_NO, true}}) {
        // Each run starts from a fresh record, so a change read back in one case cannot hide a
        // missing one in the next.
        Record rec = Initial();
        const Record before = rec;
        driver.type("new").command(c.command);
        EXPECT_EQ(app.executeDialog(RecordDialog(), &rec), c.command);
        EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec) != 0, c.readBack) << c.command;
    }
}

TEST_F(ModalFixture, OnlyTheFourDialogCommandsEndTheRun) {
    bool stillRunning = false;
    driver.command(14).command(CM_QUIT).command(100).then(
        [&] { stillRunning = app.modalView() != nullptr && app.modalView() != &app; });
    driver.command(CM_YES);
    // Without a record the dialog runs with no data to load or read back. The check queued before
    // CM_YES sees the dialog still modal after the three other commands, CM_QUIT among them.
    EXPECT_EQ(app.executeDialog(RecordDialog(), nullptr), CM_YES);
    EXPECT_TRUE(stillRunning);
    // Commands a modal dialog leaves unhandled do not reach the application.
    EXPECT_TRUE(app.commands.empty());
}

TEST_F(ModalFixture, TheDialogIsGoneAndTheFocusBackAfterTheRun) {
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 20, 5), "back"));
    // Counted with the window already in place, so an equal count afterwards means that the dialog
    // has left the desktop.
    const std::size_t windows = app.desktop()->children().size();
    driver.then([&] { EXPECT_FALSE(w->selected()); }).key(KB_ESC);
    EXPECT_EQ(app.executeDialog(RecordDialog(), nullptr), CM_CANCEL);
    EXPECT_EQ(app.desktop()->children().size(), windows);
    EXPECT_TRUE(w->focused());
}

TEST_F(ModalFixture, RunningOutOfInputCancelsAndLeavesTheRecord) {
    Record rec = Initial();
    const Record before = rec;
    // Nothing here ends the dialog, so the run must end by itself once the script is used up, and
    // "zz" must not reach the record.
    driver.type("zz");
    EXPECT_EQ(app.executeDialog(RecordDialog(), &rec), CM_CANCEL);
    EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
}

TEST_F(ModalFixture, AnIncompletePictureHoldsTheDialogOpenButNotACancel) {
    // A run takes ownership of its dialog, so the second run needs a new one.
    auto make = [] {
        auto d = std::make_unique<Dialog>(Rect(0, 0, 30, 6), "");
        d->insert(std::make_unique<InputLine>(Rect(2, 2, 12, 3), 5,
                                              std::make_unique<PictureValidator>("###", false)));
        return d;
    };
    bool heldOpen = false;
    // "12" does not complete "###", so the first Enter is refused; the "3" typed next is added to
    // the same text and the second Enter succeeds.
    driver.type("12").key(KB_ENTER).then([&] { heldOpen = app.modalView() != &app; });
    driver.type("3").key(KB_ENTER);
    EXPECT_EQ(app.executeDialog(make(), nullptr), CM_OK);
    EXPECT_TRUE(heldOpen);
    driver.type("1").key(KB_ESC);
    EXPECT_EQ(app.executeDialog(make(), nullptr), CM_CANCEL);
}

TEST_F(ModalFixture, MousePressesOutsideTheModalDialogAreIgnored) {
    auto* behind = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 10, 4), ""));
    auto d = std::make_unique<Dialog>(Rect(30, 10, 50, 16), "");
    d->insert(std::make_unique<Button>(Rect(2, 2, 12, 4), "OK", CM_OK));
    driver.click(2, 2).then([&] { EXPECT_FALSE(behind->selected()); }).click(33, 13);
    // The button is hit at row 13: the desktop starts at screen row 1, the dialog at its row 10,
    // the button 2 further down.
    EXPECT_EQ(app.executeDialog(std::move(d), nullptr), CM_OK);
}

TEST_F(ModalFixture, ModelessWindowsTakeTheFocusAndAreReleasedOnceWhenClosed) {
    auto* a = app.insertWindow(std::make_unique<CountedWindow>(Rect(0, 0, 20, 5), &released));
    auto* b = app.insertWindow(std::make_unique<CountedWindow>(Rect(30, 0, 50, 5), &released));
    EXPECT_TRUE(b->focused());
    b->hide();
    EXPECT_TRUE(a->focused());
    b->show();
    EXPECT_TRUE(b->focused());
    // Released once the event after the close is finished.
    driver.then([&] { b->close(); }).key(KB_SPACE).then([&] {
        EXPECT_EQ(released, 1);
        EXPECT_TRUE(a->focused());
    });
    app.run();
    // Still 1 after the loop: closing b has neither released it twice nor released a.
    EXPECT_EQ(released, 1);
}

TEST_F(ModalFixture, AWindowMayCloseItselfWhileHandlingAnEvent) {
    struct SelfClosing : CountedWindow {
        using CountedWindow::CountedWindow;
        void handleEvent(Event& ev) override {
            CountedWindow::handleEvent(ev);
            if (ev.isCommand(500)) {
                // The window must outlive this call, since clearEvent still runs on it; its
                // release has to wait until the handler has returned.
                close();
                clearEvent(ev);
            }
        }
    };
    app.insertWindow(std::make_unique<SelfClosing>(Rect(0, 0, 20, 5), &released));
    driver.command(500).then([&] { EXPECT_EQ(released, 1); });
    app.run();
    EXPECT_EQ(released, 1);
    // The whole script was used, so the window's closing did not stop the loop.
    EXPECT_TRUE(driver.scriptDone());
}

TEST_F(ModalFixture, AModalDialogThatClosesItselfEndsItsRunAsCancelled) {
    struct Closing : Dialog {
        using Dialog::Dialog;
        void handleEvent(Event& ev) override {
            Dialog::handleEvent(ev);
            if (ev.isCommand(500)) {
                close();
                clearEvent(ev);
            }
        }
    };
    Record rec = Initial();
    const Record before = rec;
    bool ranOn = false;
    driver.command(500).then([&] { ranOn = true; });
    EXPECT_EQ(app.executeDialog(std::make_unique<Closing>(Rect(0, 0, 20, 6), ""), &rec), CM_CANCEL);
    // The step queued behind the command is not reached, so the run ends on the close itself and
    // not on running out of input.
    EXPECT_FALSE(ranOn);
    EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
}

TEST_F(ModalFixture, TheQuitCommandEndsTheEventLoop) {
    auto d = std::make_unique<Dialog>(Rect(0, 0, 20, 6), "");
    d->insert(std::make_unique<Button>(Rect(2, 2, 12, 4), "Exit", CM_QUIT));
    app.insertWindow(std::move(d));
    bool ranOn = false;
    // Space presses the focused button, whose CM_QUIT ends the application's own loop, unlike in a
    // modal dialog. The step after it stays in the script, which is why scriptDone is false.
    driver.key(KB_SPACE).then([&] { ranOn = true; });
    app.run();
    EXPECT_FALSE(ranOn);
    EXPECT_FALSE(driver.scriptDone());
}

struct MessageCase {
    MessageKind kind;
    const char* title;
};

TEST_F(ModalFixture, MessageBoxesHaveTheirTitleTheTextAndOneOkButton) {
    for (MessageCase c :
         {MessageCase{MessageKind::error, "Error"}, MessageCase{MessageKind::confirm, "Confirm"}}) {
        // This box is only inspected and never run; MessageBox below makes its own and finds the
        // application without being given it.
        auto box = MakeMessageBox(c.kind, "File Not Found!");
        EXPECT_EQ(box->title(), c.title);
        int buttons = 0;
        for (const auto& v : box->children())
            if (auto* b = dynamic_cast<Button*>(v.get())) {
                ++buttons;
                EXPECT_EQ(b->title(), "OK");
                EXPECT_EQ(b->command(), CM_OK);
            }
        EXPECT_EQ(buttons, 1);
        driver
            .then([&] {
                std::string screen = driver.dump();
                EXPECT_NE(screen.find(std::string(" ") + c.title + " "), std::string::npos);
                EXPECT_NE(screen.find("File Not Found!"), std::string::npos) << screen;
            })
            .key(KB_ENTER);
        EXPECT_EQ(MessageBox(c.kind, "File Not Found!"), CM_OK);
    }
}

TEST_F(ModalFixture, AMessageBoxClosesByItsButtonOrEscape) {
    // Without the status line's Enter binding the focused OK button takes Enter.
    app.statusLine()->setDefs({});
    driver.key(KB_ENTER);
    EXPECT_EQ(MessageBox(MessageKind::error, "x"), CM_OK);
    driver.key(KB_ESC);
    EXPECT_EQ(MessageBox(MessageKind::error, "x"), CM_CANCEL);
    // The box is 30 wide and centred: its OK button's face is at row 13.
    driver.then([&] { EXPECT_EQ(driver.text(35, 13, 10).find("OK"), 3u) << driver.dump(); })
        .click(38, 13);
    // The text is read from column 35 and "OK" found at offset 3, so the click at column 38 lands
    // on the label.
    EXPECT_EQ(MessageBox(MessageKind::confirm, "Configuration Saved!"), CM_OK);
}

TEST_F(ModalFixture, AQuestionBoxAnswersNoUnlessYesIsChosen) {
    // Without the status line's Enter binding the focused button takes Enter.
    app.statusLine()->setDefs({});
    auto box = MakeQuestionBox("Settings Changed On Disk: Save Anyway?");
    EXPECT_EQ(box->title(), "Confirm");
    std::vector<std::string> titles;
    for (const auto& v : box->children())
        if (auto* b = dynamic_cast<Button*>(v.get())) titles.push_back(b->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"Yes", "No"}));
    auto* focused = dynamic_cast<Button*>(box->current());
    // Stops the test here if no button has the focus, as the next line dereferences the pointer.
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->title(), "No");
    struct Case {
        std::vector<std::uint16_t> keys;
        std::uint16_t ends;
    } cases[] = {
        {{KB_ENTER}, CM_NO},
        {{KB_SHIFT_TAB, KB_ENTER}, CM_YES},
        {{KB_TAB, KB_ENTER}, CM_YES}, // focus goes round
        {{KB_ESC}, CM_CANCEL},
    };
    for (const Case& c : cases) {
        for (std::uint16_t k : c.keys) driver.key(k);
        // Esc gives CM_CANCEL and not CM_NO, so a caller has to compare with CM_YES to treat both
        // as a refusal.
        EXPECT_EQ(app.executeDialog(MakeQuestionBox("Save Anyway?"), nullptr), c.ends)
            << c.keys.size() << " keys";
    }
    // Both buttons stand on the button row, side by side.
    driver.then([&] {
        const std::string row = driver.text(0, 13);
        EXPECT_NE(row.find("Yes"), std::string::npos) << driver.dump();
        EXPECT_LT(row.find("Yes"), row.find("No")) << driver.dump();
    });
    driver.key(KB_ESC);
    EXPECT_EQ(app.executeDialog(MakeQuestionBox("Save Anyway?"), nullptr), CM_CANCEL);
}

// Uses no fixture, so no application exists to run the box, and the call must return at once
// instead of waiting for input.
TEST(MessageBoxWithoutApplication, ReportsCancel) {
    EXPECT_EQ(MessageBox(MessageKind::error, "x"), CM_CANCEL);
}

} // namespace
} // namespace luma::ui
