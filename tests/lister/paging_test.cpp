#include "lister/paging.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "common/system.h"
#include "console/key_decoder.h"
#include "lister/console_output.h"
#include "lister/run.h"

#include <cerrno>
#include <stdlib.h>
#include <unistd.h>

namespace luma::lister {

using enum DefaultsByte;
namespace {

using console::Cell;

// What the screen showed at each wait for a key.
struct Wait {
    int lineCount;
    int row;
    std::string promptRow;
    std::vector<Cell> promptCells;
    std::string topRow;
    std::string row24;
};
std::vector<Wait> waits;

// The console and the run of these tests.
console::Console out;
ListerRun run{out};

void RecordWait() {
    const console::ScreenModel& m = out.Model();
    Wait w{run.pager.lineCount, out.CursorRow(), m.RowText(out.CursorRow() - 1), {},
           m.RowText(0),        m.RowText(23)};
    for (int c = 0; c < 80; ++c) w.promptCells.push_back(m.At(c, w.row - 1));
    waits.push_back(w);
}

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class PagingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        out.StartHeadless(25);
        out.Keys().onScriptedRead = RecordWait;
        waits.clear();
        run.pager = Pager{};
        settings = ShippedSettings();
        options = RunOptions{};
        options.screenRows = 25;
    }

    // The listing's rhythm: heading and rule, then two entries a line, the
    // page break check after every entry.
    void List(int lines, const std::string& heading = "HEADING") {
        (void)out.TakeWrappedRows();
        out.Write(heading);
        out.LineEnd();
        out.Write("RULE");
        out.LineEnd();
        run.pager.lineCount = 2;
        for (int i = 1; i <= lines; ++i) {
            out.Write("LINE " + std::to_string(i));
            PageBreakCheck(run);
            out.Write(" second");
            out.LineEnd();
            ++run.pager.lineCount;
            PageBreakCheck(run);
        }
    }

    SettingsBlock& settings = run.settings;
    RunOptions& options = run.options;
};

TEST_F(PagingTest, PromptTextAndColours) {
    out.ScriptKeys({'x'});
    run.pager.lineCount = 7;
    EXPECT_EQ(PausePrompt(run, true), PromptDecision::nextPage);
    ASSERT_EQ(waits.size(), 1u);
    const Wait& w = waits[0];
    EXPECT_EQ(w.lineCount, 0);
    EXPECT_EQ(w.promptRow.substr(0, 79),
              " Down Arrow = Scroll Line      Any Other Key  = Scroll Page      Escape = Exit ");
    std::string pattern;
    for (int c = 0; c < 79; ++c) {
        Attribute a = w.promptCells[static_cast<std::size_t>(c)].attr;
        pattern += a == settings[statusHighColor]   ? 'H'
                   : a == settings[statusNormColor] ? 'n'
                                                    : '?';
    }
    EXPECT_EQ(pattern, std::string(14, 'n') + std::string(11, 'H') + std::string(23, 'n') +
                           std::string(11, 'H') + std::string(15, 'n') + std::string(4, 'H') + "n");
    EXPECT_EQ(w.promptCells[79], (Cell{' ', 0x07})); // 79 characters only
    // During the wait the cursor stands in column 1 of the prompt line; after
    // it the line is blank in 0x07 and the cursor is back there.
    EXPECT_EQ(out.CursorColumn(), 1);
    EXPECT_EQ(out.CursorRow(), 25);
    for (int c = 0; c < 80; ++c) EXPECT_EQ(out.Model().At(c, 24), (Cell{' ', 0x07}));
    EXPECT_EQ(out.CurrentAttribute(), 0x07);
    EXPECT_FALSE(run.pager.lineScroll);
}

// The prompt at every width that matters: the full one from 79 columns of
// room, a shorter form that fits on a narrower screen, never its last column
// (so that it cannot wrap), and the line blank again after the key.
TEST_F(PagingTest, ThePromptFitsTheScreen) {
    const std::string full =
        " Down Arrow = Scroll Line      Any Other Key  = Scroll Page      Escape = Exit ";
    struct Case {
        int width;
        std::string prompt;
    } cases[] = {
        {40, " \x19 = Line  Any Key = Page  Esc = Exit "},
        {60, " \x19 = Line  Any Other Key = Page  Escape = Exit "},
        {79, " Down Arrow = Scroll Line  Any Other Key = Scroll Page  Escape = Exit "},
        {80, full},
        {120, full},
    };
    for (const Case& c : cases) {
        out.StartHeadless(25, 0, true, c.width);
        waits.clear();
        out.ScriptKeys({'x'});
        EXPECT_EQ(PausePrompt(run, true), PromptDecision::nextPage) << c.width;
        ASSERT_EQ(waits.size(), 1u) << c.width;
        const Wait& w = waits[0];
        EXPECT_EQ(w.row, 25) << c.width; // nothing scrolled
        EXPECT_EQ(w.promptRow, c.prompt + std::string(80 - c.prompt.size(), ' ')) << c.width;
        for (std::size_t col = c.prompt.size(); col < 80; ++col)
            EXPECT_EQ(w.promptCells[col], (Cell{' ', 0x07})) << c.width << " column " << col + 1;
        EXPECT_EQ(out.TakeWrappedRows(), 0) << c.width;
        EXPECT_EQ(Trimmed(out.Model().RowText(24)), "") << c.width;
    }
}

TEST_F(PagingTest, KeysChooseLineOrPage) {
    struct Case {
        std::vector<int> keys;
        bool scroll;
    } cases[] = {{{0, console::SCAN_DOWN}, true},
                 {{0, console::SCAN_UP}, false},
                 {{'j'}, false},
                 {{13}, false},
                 {{0, console::SCAN_PAGE_DOWN}, false}};
    for (const Case& c : cases) {
        for (int k : c.keys) out.ScriptKeys({k});
        run.pager.lineScroll = !c.scroll;
        run.pager.lineCount = 9;
        EXPECT_EQ(PausePrompt(run, false),
                  c.scroll ? PromptDecision::oneLine : PromptDecision::nextPage)
            << c.keys.back();
        EXPECT_EQ(run.pager.lineScroll, c.scroll) << c.keys.back();
        EXPECT_EQ(run.pager.lineCount, 9); // no reset asked for
        EXPECT_FALSE(out.KeyWaiting());    // the scan code was read too
    }
}

TEST_F(PagingTest, NoPromptWhenRedirectedOrWithoutKeyboard) {
    out.ScriptKeys({'x'});
    options.redirect = true;
    run.pager.lineCount = 5;
    EXPECT_EQ(PausePrompt(run, true), PromptDecision::nextPage);
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(run.pager.lineCount, 5);
    EXPECT_TRUE(out.KeyWaiting());

    out.StartHeadless(25, 0, false);
    options.redirect = false;
    EXPECT_EQ(PausePrompt(run, true), PromptDecision::nextPage);
    EXPECT_EQ(out.Model().RowText(24), std::string(80, ' '));
}

TEST_F(PagingTest, EscapeAtThePromptQuitsTheRun) {
    out.HideCursor();
    out.ScriptKeys({27});
    run.pager.lineScroll = true;
    EXPECT_EQ(PausePrompt(run, true), PromptDecision::quit);
    EXPECT_EQ(Trimmed(out.Model().RowText(24)), "");
    EXPECT_TRUE(run.pager.lineScroll); // the run ends as it was
    // The end of the run is main's: cursor back, start-up attribute.
    EXPECT_EQ(EndRun(out), 0);
    EXPECT_FALSE(out.CursorHidden());
    EXPECT_EQ(out.CurrentAttribute(), 0x07);
}

TEST_F(PagingTest, AFailedOutputQuitsWithoutWaiting) {
    char dir[] = "/tmp/lpXXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/LUMALST.OUT";
    ASSERT_EQ(out.BindToFile(path), luma::DosError::none);
    out.Write("x");
    {
        sys::FaultScope broken{{sys::Call::write, 0, EIO}};
        EXPECT_FALSE(out.Flush());
    }
    out.ScriptKeys({'x'});
    EXPECT_EQ(PausePrompt(run, true), PromptDecision::quit);
    EXPECT_FALSE(PageBreakCheck(run));
    EXPECT_TRUE(waits.empty());
    out.CloseFile();
    ::unlink(path.c_str());
    ::rmdir(dir);
}

TEST_F(PagingTest, PagesAreKeptAtEveryPageEndWithoutPausing) {
    settings[pauseEachScreen] = 1; // off
    List(21);
    EXPECT_EQ(run.pager.pages.Count(), 0);
    List(0); // nothing
    run.pager = Pager{};
    out.StartHeadless(25);
    List(22);
    ASSERT_EQ(run.pager.pages.Count(), 1);
    EXPECT_TRUE(waits.empty());
    const Page& first = run.pager.pages.Slot(1);
    auto row = [](const Page& p, int r) {
        std::string s;
        for (int c = 0; c < 80; ++c)
            s += static_cast<char>(p[static_cast<std::size_t>(r * 80 + c)].ch);
        return Trimmed(s);
    };
    EXPECT_EQ(row(first, 0), "HEADING");
    EXPECT_EQ(row(first, 1), "RULE");
    EXPECT_EQ(row(first, 2), "LINE 1 second");
    EXPECT_EQ(row(first, 23), "LINE 22 second");
    EXPECT_EQ(run.pager.lineCount, 0);

    run.pager = Pager{};
    out.StartHeadless(25);
    List(22 + 24);
    ASSERT_EQ(run.pager.pages.Count(), 2);
    EXPECT_EQ(row(run.pager.pages.Slot(2), 0), "LINE 23 second");
    EXPECT_EQ(row(run.pager.pages.Slot(2), 23), "LINE 46 second");
}

TEST_F(PagingTest, OnlyTheFirst14PagesAreKept) {
    settings[pauseEachScreen] = 1;
    List(22 + 24 * 15); // 16 page ends
    EXPECT_EQ(run.pager.pages.Count(), PAGE_SLOTS);
    const Page& last = run.pager.pages.Slot(14);
    std::string top;
    for (int c = 0; c < 80; ++c) top += static_cast<char>(last[static_cast<std::size_t>(c)].ch);
    // Page 14's first line, not that of a later page.
    EXPECT_EQ(Trimmed(top), "LINE " + std::to_string(22 + 24 * 12 + 1) + " second");
    FinalCapture(run);
    EXPECT_EQ(run.pager.pages.Count(), PAGE_SLOTS);
}

TEST_F(PagingTest, FinalCaptureOnlyAfterAPageEnd) {
    settings[pauseEachScreen] = 1;
    List(10);
    FinalCapture(run);
    EXPECT_EQ(run.pager.pages.Count(), 0);
    List(30);
    ASSERT_EQ(run.pager.pages.Count(), 1);
    out.Write("FOOTER");
    FinalCapture(run);
    ASSERT_EQ(run.pager.pages.Count(), 2);
}

TEST_F(PagingTest, PausingPromptsOnTheBottomRowAfter22Lines) {
    for (int i = 0; i < 3; ++i) out.ScriptKeys({'x'});
    List(22 + 24 * 2);
    ASSERT_EQ(waits.size(), 3u);
    for (const Wait& w : waits) {
        EXPECT_EQ(w.row, 25);
        EXPECT_EQ(w.lineCount, 0);
        EXPECT_TRUE(w.promptRow.starts_with(" Down Arrow = Scroll Line"));
    }
    EXPECT_EQ(Trimmed(waits[0].topRow), "HEADING");
    EXPECT_EQ(Trimmed(waits[0].row24), "LINE 22 second");
    EXPECT_EQ(Trimmed(waits[1].topRow), "LINE 23 second");
    EXPECT_EQ(Trimmed(waits[1].row24), "LINE 46 second");
    // The pages were kept after the prompt was gone.
    ASSERT_EQ(run.pager.pages.Count(), 3);
    EXPECT_EQ(run.pager.pages.Slot(1)[23 * 80 + 5].ch, '2');
    EXPECT_EQ(run.pager.pages.Slot(3)[0].ch, 'L');
    EXPECT_EQ(out.Model().At(0, 24).ch, ' ');
}

TEST_F(PagingTest, ScrollOneLineModePromptsUnderEachNewLine) {
    // Down at the page end, then Down twice more, then another key.
    out.ScriptKeys({0, console::SCAN_DOWN, 0, console::SCAN_DOWN, 0, console::SCAN_DOWN, 'x', 'y'});
    List(22 + 24);
    // An extended key is read in two steps: one prompt, two waits.
    std::vector<Wait> prompts;
    for (const Wait& w : waits) {
        if (prompts.empty() || prompts.back().lineCount != w.lineCount ||
            prompts.back().row24 != w.row24)
            prompts.push_back(w);
    }
    waits = prompts;
    std::vector<int> counts;
    for (const Wait& w : waits) counts.push_back(w.lineCount);
    // Prompts at the page end (line count reset), after lines 23, 24 and 25
    // (line counts 1, 2, 3), then none until the next page end.
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3, 0}));
    for (const Wait& w : waits) EXPECT_EQ(w.row, 25);
    EXPECT_EQ(Trimmed(waits[1].row24), "LINE 23 second");
    EXPECT_EQ(Trimmed(waits[3].row24), "LINE 25 second");
    EXPECT_EQ(run.pager.pages.Count(), 2);
    EXPECT_EQ(Trimmed(waits[4].row24), "LINE 46 second");
}

// A window that changes its size at the prompt (the terminal keeps the
// prompt's row in view): the pages after it hold 14 lines, their prompt on
// the last of 15 rows.
TEST_F(PagingTest, AResizeAtThePromptSetsTheRowsOfThePagesToCome) {
    struct Shown {
        int rows;
        int row;
        std::string prompt;
        std::string above;
    };
    std::vector<Shown> shown;
    out.Keys().onScriptedRead = [&shown] {
        const console::ScreenModel& m = out.Model();
        const int row = out.CursorRow();
        shown.push_back({out.Rows(), row, m.RowText(row - 1), Trimmed(m.RowText(row - 2))});
    };
    out.ScriptKeys({'x'});
    out.ScriptResize(15);
    out.ScriptKeys({'y', 'z'});
    List(22 + 14 + 14);
    ASSERT_EQ(shown.size(), 3u);
    const int rows[] = {25, 15, 15};
    const char* above[] = {"LINE 22 second", "LINE 36 second", "LINE 50 second"};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].rows, rows[i]) << i;
        EXPECT_EQ(shown[i].row, rows[i]) << i;
        EXPECT_TRUE(shown[i].prompt.starts_with(" Down Arrow = Scroll Line")) << i;
        EXPECT_EQ(shown[i].above, above[i]) << i;
    }
    EXPECT_EQ(run.options.screenRows, 15);
}

// A heading that wraps onto four rows counts as four lines: the first page
// holds 19 entry lines, and the heading's first row is still on top.
TEST_F(PagingTest, AWrappedHeadingCountsTheRowsItTakes) {
    out.ScriptKeys({'x', 'y'});
    List(19 + 24, "Path = C:\\" + std::string(250, 'D'));
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(waits[0].row, 25);
    EXPECT_TRUE(waits[0].topRow.starts_with("Path = C:\\DDD")) << waits[0].topRow;
    EXPECT_EQ(Trimmed(waits[0].row24), "LINE 19 second");
    EXPECT_EQ(Trimmed(waits[1].row24), "LINE 43 second");
}

TEST_F(PagingTest, TallScreensBreakEveryRowsLessOneLines) {
    out.StartHeadless(43);
    options.screenRows = 43;
    settings[pauseEachScreen] = 1;
    List(39);
    EXPECT_EQ(run.pager.lineCount, 41);
    run.pager = Pager{};
    List(40); // heading, rule and 40 lines: 42 lines, then the page end
    EXPECT_EQ(run.pager.lineCount, 0);
}

// The kept screens serve review mode alone: where it cannot show them,
// page ends keep nothing.
TEST_F(PagingTest, PagesAreKeptOnlyWhereReviewCanShowThem) {
    settings[pauseEachScreen] = 1;
    struct Case {
        const char* what;
        bool reviewOn, redirect, interactive;
        int rows;
        int kept;
    };
    const Case cases[] = {
        {"review on", true, false, true, 25, 2},
        {"review off", false, false, true, 25, 0},
        {"to the redirect file", true, true, true, 25, 0},
        {"no keyboard", true, false, false, 25, 0},
        {"43 rows", true, false, true, 43, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        out.StartHeadless(c.rows, 1, c.interactive);
        options.screenRows = c.rows;
        options.redirect = c.redirect;
        settings[reviewMode] = c.reviewOn ? 0 : 1; // 0 is on
        run.pager = Pager{};
        List(22 + 24 + 10); // two page ends on 25 rows, one on 43
        EXPECT_EQ(run.pager.pages.Count(), c.kept);
        EXPECT_EQ(PagesMayBeReviewed(run), c.kept > 0);
    }
}

} // namespace
} // namespace luma::lister
