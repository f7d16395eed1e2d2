#include "lister/review.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "lister/console_output.h"
#include "lister/paging.h"
#include "lister/run.h"

namespace luma::lister {

using enum DefaultsByte;
namespace {

using console::Cell;

// A fake time of day: each call takes the next time of the timeline (the
// last one repeats), and may let keys arrive at that moment.
struct Tick {
    std::uint32_t time;
    std::vector<int> keys;
};
std::vector<Tick> timeline;

// The console and the run of these tests.
console::Console out;
ListerRun run{out};
std::size_t tickIndex = 0;

std::uint32_t FakeClock() {
    const Tick& t = timeline[std::min(tickIndex, timeline.size() - 1)];
    if (tickIndex < timeline.size()) {
        for (int k : t.keys) out.ScriptKeys({k});
    }
    ++tickIndex;
    return t.time;
}

// What the screen showed each time a key was read.
struct Seen {
    std::string top;
    std::string status; // columns 58-80 of the prompt line
};
std::vector<Seen> seen;

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void RecordKeyWait() {
    const console::ScreenModel& m = out.Model();
    seen.push_back({Trimmed(m.RowText(0)), Trimmed(m.RowText(24).substr(57))});
}

// Every countdown number the terminal was sent, in order.
std::vector<std::string> CountdownTexts() {
    std::vector<std::string> texts;
    std::string_view bytes = out.PendingTerminalBytes();
    const std::string_view lead = "Timeout in ";
    for (std::size_t at = bytes.find(lead); at != std::string_view::npos;
         at = bytes.find(lead, at + 1)) {
        std::size_t start = bytes.find('m', at + lead.size()) + 1; // after the colour change
        texts.emplace_back(bytes.substr(start, 2));
    }
    return texts;
}

class ReviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        out.StartHeadless(25);
        out.Keys().onScriptedRead = RecordKeyWait;
        run.pager = Pager{};
        seen.clear();
        timeline = {{1000, {}}};
        tickIndex = 0;
        run.clock = FakeClock;
        settings = ShippedSettings();
        options = RunOptions{};
        options.screenRows = 25;
        // Three kept pages, the third still on screen with the cursor on the
        // bottom row.
        for (int page = 1; page <= 3; ++page) {
            for (int line = 1; line <= 24; ++line) {
                out.Write("PAGE " + std::to_string(page) + " LINE " + std::to_string(line));
                out.LineEnd();
            }
            CapturePage(run);
        }
    }
    void TearDown() override { run.clock = dos::TimeOfDaySeconds; }

    SettingsBlock& settings = run.settings;
    RunOptions& options = run.options;
};

TEST_F(ReviewTest, PromptTextAndColours) {
    settings[autoReviewTimeout] = 1; // off: no countdown
    out.ScriptKeys({'x'});
    EXPECT_EQ(ReviewMode(run), ReviewEnd::otherKey);
    ASSERT_FALSE(seen.empty());
    // The prompt as it stood during the wait is gone now; draw it again to
    // look at its cells.
    out.StartHeadless(25);
    WriteMarked(out, ReviewPromptText(), settings[statusNormColor], settings[statusHighColor],
                false);
    const console::ScreenModel& m = out.Model();
    EXPECT_EQ(m.RowText(24).substr(0, 79), "\x18Up/\x19"
                                           "Down = Review     Any Other Key = Exit " +
                                               std::string(35, ' '));
    std::string pattern;
    for (int c = 0; c < 80; ++c) {
        Attribute a = m.At(c, 24).attr;
        pattern += a == settings[statusHighColor]   ? 'H'
                   : a == settings[statusNormColor] ? 'n'
                                                    : '.';
    }
    EXPECT_EQ(pattern, std::string(11, 'n') + std::string(8, 'H') + std::string(19, 'n') +
                           std::string(6, 'H') + std::string(35, 'n') + ".");
}

TEST_F(ReviewTest, AnotherKeyEndsAndBlanksThePromptLine) {
    settings[autoReviewTimeout] = 1;
    for (std::vector<int> keys : {std::vector<int>{'H'}, {'P'}, {13}, {0, console::SCAN_LEFT}}) {
        for (int k : keys) out.ScriptKeys({k});
        EXPECT_EQ(ReviewMode(run), ReviewEnd::otherKey);
        EXPECT_FALSE(out.KeyWaiting());
        for (int c = 0; c < 80; ++c) EXPECT_EQ(out.Model().At(c, 24), (Cell{' ', 0x07}));
        EXPECT_EQ(out.CursorColumn(), 1);
    }
}

TEST_F(ReviewTest, CountdownFromFourToTheTimeOut) {
    timeline = {{1000, {}}, {1000, {}}, {1001, {}}, {1002, {}}, {1003, {}}, {1004, {}}};
    EXPECT_EQ(ReviewMode(run), ReviewEnd::timedOut);
    EXPECT_EQ(CountdownTexts(), (std::vector<std::string>{"4 ", "3 ", "2 ", "1 ", "0 "}));
    for (int c = 0; c < 80; ++c) EXPECT_EQ(out.Model().At(c, 24), (Cell{' ', 0x07}));
}

TEST_F(ReviewTest, CountdownCellsAtColumn58) {
    settings[reviewTimeout] = 3; // 10 seconds
    timeline = {{500, {}}, {500, {}}, {500, {'q'}}};
    struct Snap {
        static void Take() {
            const console::ScreenModel& m = out.Model();
            std::string text = m.RowText(24).substr(57, 22);
            std::string pattern;
            for (int c = 57; c < 79; ++c) pattern += m.At(c, 24).attr == 0x3E ? 'H' : 'n';
            seen.push_back({text, pattern});
        }
    };
    out.Keys().onScriptedRead = Snap::Take;
    EXPECT_EQ(ReviewMode(run), ReviewEnd::otherKey);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].top, "Timeout in 10 seconds ");
    EXPECT_EQ(seen[0].status, "nnnnnnnnnnnHHnnnnnnnnn"); // the last cell: the prompt's blanks
}

TEST_F(ReviewTest, AReviewAcrossMidnightStillTimesOut) {
    timeline = {{86398, {}}, {86398, {}}, {86399, {}}, {0, {}}, {1, {}}, {2, {}}};
    EXPECT_EQ(ReviewMode(run), ReviewEnd::timedOut);
    EXPECT_EQ(CountdownTexts(), (std::vector<std::string>{"4 ", "3 ", "2 ", "1 ", "0 "}));
}

TEST_F(ReviewTest, AClockThatJumpsPastTheTimeOutEndsIt) {
    timeline = {{100, {}}, {100, {}}, {107, {}}};
    EXPECT_EQ(ReviewMode(run), ReviewEnd::timedOut);
    EXPECT_EQ(CountdownTexts(), (std::vector<std::string>{"4 ", "0 "}));
}

TEST_F(ReviewTest, UpAndDownPageThroughTheKeptScreens) {
    using console::SCAN_DOWN;
    using console::SCAN_UP;
    out.ScriptKeys(
        {0, SCAN_UP, 0, SCAN_UP, 0, SCAN_UP, 0, SCAN_DOWN, 0, SCAN_DOWN, 0, SCAN_DOWN, 'h'});
    EXPECT_EQ(ReviewMode(run), ReviewEnd::otherKey);
    // The second read of each extended key sees the same screen: keep one.
    std::vector<Seen> steps;
    for (std::size_t i = 0; i < seen.size(); i += 2) steps.push_back(seen[i]);
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].top, "PAGE 3 LINE 1");
    EXPECT_EQ(steps[0].status, "Timeout in 4  seconds");
    EXPECT_EQ(steps[1].top, "PAGE 2 LINE 1");
    EXPECT_EQ(steps[1].status, "Screen #2");
    EXPECT_EQ(steps[2].top, "PAGE 1 LINE 1");
    EXPECT_EQ(steps[2].status, "Screen #1");
    EXPECT_EQ(steps[3].top, "PAGE 1 LINE 1"); // Up at page 1 does nothing
    EXPECT_EQ(steps[4].top, "PAGE 2 LINE 1");
    EXPECT_EQ(steps[4].status, "Screen #2");
    EXPECT_EQ(steps[5].top, "PAGE 3 LINE 1");
    EXPECT_EQ(steps[5].status, "Screen #3");
    EXPECT_EQ(steps[6].top, "PAGE 3 LINE 1"); // Down at the last page does nothing
    // Paging back switched the time-out off for the rest of the run.
    EXPECT_FALSE(settings.On(autoReviewTimeout));
    // The restored page is whole, rows 1 to 24.
    EXPECT_EQ(Trimmed(out.Model().RowText(23)), "PAGE 3 LINE 24");
}

// A window that changes its size during review: the page drawn again cut
// to the new size (or padded), the prompt and what it shows on the new last
// row, and Up and Down still page.
TEST_F(ReviewTest, AResizeRepaintsThePageAndThePromptOnTheLastRow) {
    using console::SCAN_DOWN;
    using console::SCAN_UP;
    struct Shown {
        int rows;
        std::string top, lastPageRow, prompt;
    };
    std::vector<Shown> shown;
    out.Keys().onScriptedRead = [&shown] {
        const console::ScreenModel& m = out.Model();
        const int rows = out.Rows();
        shown.push_back({rows, Trimmed(m.RowText(0)), Trimmed(m.RowText(rows - 2)),
                         Trimmed(m.RowText(rows - 1))});
    };
    out.ScriptResize(15);
    out.ScriptKeys({0, SCAN_UP});
    out.ScriptResize(25);
    out.ScriptKeys({0, SCAN_DOWN, 'x'});
    EXPECT_EQ(ReviewMode(run), ReviewEnd::otherKey);
    // One look per key read: Up (twice), Down (twice), x.
    ASSERT_EQ(shown.size(), 5u);
    const std::string prompt = "\x18Up/\x19"
                               "Down = Review     Any Other Key = Exit";
    EXPECT_EQ(shown[0].rows, 15);
    EXPECT_EQ(shown[0].top, "PAGE 3 LINE 1");
    EXPECT_EQ(shown[0].lastPageRow, "PAGE 3 LINE 14");
    EXPECT_TRUE(shown[0].prompt.starts_with(prompt)) << shown[0].prompt;
    EXPECT_TRUE(shown[0].prompt.ends_with("Timeout in 4  seconds")) << shown[0].prompt;
    EXPECT_EQ(shown[2].rows, 25);
    EXPECT_EQ(shown[2].top, "PAGE 2 LINE 1");
    EXPECT_EQ(shown[2].lastPageRow, "PAGE 2 LINE 24");
    EXPECT_TRUE(shown[2].prompt.starts_with(prompt)) << shown[2].prompt;
    EXPECT_TRUE(shown[2].prompt.ends_with("Screen #2")) << shown[2].prompt;
    EXPECT_EQ(shown[4].rows, 25);
    EXPECT_EQ(shown[4].top, "PAGE 3 LINE 1");
    EXPECT_TRUE(shown[4].prompt.ends_with("Screen #3")) << shown[4].prompt;
}

// The review line at every width that matters: the countdown and the screen
// number keep a column short of the prompt room, the prompt takes the first
// form that leaves them room, and nothing reaches the screen's last column
// or wraps.
TEST_F(ReviewTest, TheReviewLineFitsTheScreen) {
    const std::string full = "\x18Up/\x19"
                             "Down = Review     Any Other Key = Exit ";
    struct Case {
        int width;
        std::string words;
        int column; // of the countdown, 1-based
    } cases[] = {
        {40, "\x18/\x19 = Review ", 18},
        {60,
         "\x18Up/\x19"
         "Down = Review   Any Key = Exit ",
         38},
        {79, full, 57},
        {80, full, 58},
        {120, full, 58},
    };
    for (const Case& c : cases) {
        out.StartHeadless(25, 0, true, c.width);
        std::vector<std::string> lines;
        out.Keys().onScriptedRead = [&lines] { lines.push_back(out.Model().RowText(24)); };
        settings[autoReviewTimeout] = 0;
        out.ScriptKeys({0, console::SCAN_UP, 'x'});
        tickIndex = 0;
        EXPECT_EQ(ReviewMode(run), ReviewEnd::otherKey) << c.width;
        ASSERT_EQ(lines.size(), 3u) << c.width;
        const std::size_t lead = static_cast<std::size_t>(c.column - 1) - c.words.size();
        const std::string before = c.words + std::string(lead, ' ');
        const std::string countdown = before + "Timeout in 4  seconds";
        EXPECT_EQ(lines[0], countdown + std::string(80 - countdown.size(), ' ')) << c.width;
        const std::string number = before + "Screen #2";
        EXPECT_EQ(Trimmed(lines[2]), number) << c.width;
        // Nothing in the last column of a narrow screen, nor in the cells
        // beyond it.
        const int room = std::min(79, c.width - 1);
        for (int col = room; col < 80; ++col)
            EXPECT_EQ(out.Model().At(col, 24), (Cell{' ', 0x07})) << c.width << " " << col + 1;
        EXPECT_EQ(Trimmed(out.Model().RowText(0)), "PAGE 2 LINE 1") << c.width;
        EXPECT_EQ(out.TakeWrappedRows(), 0) << c.width;
        EXPECT_EQ(out.CursorRow(), 25) << c.width;
    }
}

TEST_F(ReviewTest, ScreenNumberCells) {
    out.ScriptKeys({0, console::SCAN_UP, 'x'});
    ReviewMode(run);
    // Draw the same text again on a fresh screen to check its attributes.
    out.StartHeadless(25);
    out.MoveCursor(58, 25);
    WriteMarked(out, "Screen ~#" + PromptNumber(2) + "~            ", 0x3E, 0x30, false);
    const console::ScreenModel& m = out.Model();
    EXPECT_EQ(m.RowText(24).substr(57, 22), "Screen #2             ");
    std::string pattern;
    for (int c = 57; c < 79; ++c) pattern += m.At(c, 24).attr == 0x3E ? 'H' : 'n';
    EXPECT_EQ(pattern, "nnnnnnnHHHnnnnnnnnnnnn");
}

TEST_F(ReviewTest, UpAtTheFirstPageOnlyRestartsTheCountdown) {
    run.pager = Pager{};
    CapturePage(run); // one page only
    timeline = {{10, {}}, {10, {}}, {12, {0, console::SCAN_DOWN}}, {12, {}}, {12, {}}, {16, {}}};
    EXPECT_EQ(ReviewMode(run), ReviewEnd::timedOut);
    // Down at the last page restarts the countdown from 4.
    EXPECT_EQ(CountdownTexts(), (std::vector<std::string>{"4 ", "2 ", "4 ", "0 "}));
    EXPECT_TRUE(settings.On(autoReviewTimeout));
}

TEST_F(ReviewTest, WithoutAutoTimeoutThereIsNoCountdown) {
    settings[autoReviewTimeout] = 1;
    timeline = {{10, {}}, {10, {}}, {30, {}}, {60, {'x'}}};
    EXPECT_EQ(ReviewMode(run), ReviewEnd::otherKey);
    EXPECT_TRUE(CountdownTexts().empty());
}

TEST(ReviewRules, TimeoutSeconds) {
    EXPECT_EQ(ReviewTimeoutSeconds(0), 4);
    EXPECT_EQ(ReviewTimeoutSeconds(1), 6);
    EXPECT_EQ(ReviewTimeoutSeconds(2), 8);
    EXPECT_EQ(ReviewTimeoutSeconds(3), 10);
    EXPECT_EQ(ReviewTimeoutSeconds(4), 0);
    EXPECT_EQ(ReviewTimeoutSeconds(255), 0);
}

TEST(ReviewRules, ElapsedAcrossMidnight) {
    EXPECT_EQ(ElapsedSeconds(100, 104), 4u);
    EXPECT_EQ(ElapsedSeconds(86399, 0), 1u);
    EXPECT_EQ(ElapsedSeconds(86398, 2), 4u);
    EXPECT_EQ(PromptNumber(4), "4 ");
    EXPECT_EQ(PromptNumber(10), "10");
    EXPECT_EQ(PromptNumber(14), "14");
}

TEST(ReviewRules, TheFourConditions) {
    out.StartHeadless(25);
    run.pager = Pager{};
    SettingsBlock& settings = run.settings;
    settings = ShippedSettings();
    RunOptions& options = run.options;
    options = RunOptions{};
    options.screenRows = 25;
    EXPECT_FALSE(ReviewWanted(run)); // no page kept
    CapturePage(run);
    EXPECT_TRUE(ReviewWanted(run));
    options.screenRows = 26;
    EXPECT_FALSE(ReviewWanted(run));
    options.screenRows = 24;
    EXPECT_TRUE(ReviewWanted(run));
    options.redirect = true;
    EXPECT_FALSE(ReviewWanted(run));
    options.redirect = false;
    settings[reviewMode] = 1;
    EXPECT_FALSE(ReviewWanted(run));
    settings[reviewMode] = 0;
    out.StartHeadless(25, 0, false); // no keyboard: plain output
    EXPECT_FALSE(ReviewWanted(run));
}

// The end of a listing run with kept pages: review until a key, then the
// common end (cursor shown, start-up attribute, exit code 0).
int FinishWithReview(bool withPage) {
    out.StartHeadless(25);
    run.pager = Pager{};
    run.clock = dos::TimeOfDaySeconds;
    if (withPage) CapturePage(run);
    out.HideCursor();
    out.ScriptKeys({'x'});
    run.settings = ShippedSettings();
    run.settings[autoReviewTimeout] = 1;
    run.options = RunOptions{};
    return FinishRun(run);
}

TEST(FinishRunTest, ReviewThenTheEndOfTheRun) {
    EXPECT_EQ(FinishWithReview(true), 0);
    EXPECT_FALSE(out.CursorHidden());
    EXPECT_EQ(out.CurrentAttribute(), 0x07);
    EXPECT_FALSE(out.KeyWaiting()); // the review read the key
}

TEST(FinishRunTest, NoPagesNoReview) {
    EXPECT_EQ(FinishWithReview(false), 0);
    EXPECT_FALSE(out.CursorHidden());
    EXPECT_EQ(out.CurrentAttribute(), 0x07);
    EXPECT_TRUE(out.KeyWaiting());
}

} // namespace
} // namespace luma::lister
