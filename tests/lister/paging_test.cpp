#include "lister/paging.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "lister/console_output.h"

namespace luma::lister {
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

void RecordWait() {
    const console::ScreenModel& m = Output().Model();
    Wait w{lineCount, Output().CursorRow(), m.RowText(Output().CursorRow() - 1),
           {},        m.RowText(0),         m.RowText(23)};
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
        Output().StartHeadless(25);
        Output().SetKeyWaitHook(RecordWait);
        waits.clear();
        ResetPaging();
        settings = ShippedSettings();
        options.screenRows = 25;
    }

    // The listing's rhythm: heading and rule, then two entries a line, the
    // page break check after every entry.
    void List(int lines) {
        Output().Write("HEADING");
        Output().LineEnd();
        Output().Write("RULE");
        Output().LineEnd();
        lineCount = 2;
        for (int i = 1; i <= lines; ++i) {
            Output().Write("LINE " + std::to_string(i));
            PageBreakCheck(options, settings);
            Output().Write(" second");
            Output().LineEnd();
            ++lineCount;
            PageBreakCheck(options, settings);
        }
    }

    SettingsBlock settings;
    RunOptions options;
};

TEST_F(PagingTest, PromptTextAndColours) {
    Output().ScriptKeys({'x'});
    lineCount = 7;
    PausePrompt(options, settings, true);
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
    EXPECT_EQ(Output().CursorColumn(), 1);
    EXPECT_EQ(Output().CursorRow(), 25);
    for (int c = 0; c < 80; ++c) EXPECT_EQ(Output().Model().At(c, 24), (Cell{' ', 0x07}));
    EXPECT_EQ(Output().CurrentAttribute(), 0x07);
    EXPECT_FALSE(lineScroll);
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
        for (int k : c.keys) Output().ScriptKeys({k});
        lineScroll = !c.scroll;
        lineCount = 9;
        PausePrompt(options, settings, false);
        EXPECT_EQ(lineScroll, c.scroll) << c.keys.back();
        EXPECT_EQ(lineCount, 9);             // no reset asked for
        EXPECT_FALSE(Output().KeyWaiting()); // the scan code was read too
    }
}

TEST_F(PagingTest, NoPromptWhenRedirectedOrWithoutKeyboard) {
    Output().ScriptKeys({'x'});
    options.redirect = true;
    lineCount = 5;
    PausePrompt(options, settings, true);
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(lineCount, 5);
    EXPECT_TRUE(Output().KeyWaiting());

    Output().StartHeadless(25, 0, false);
    options.redirect = false;
    PausePrompt(options, settings, true);
    EXPECT_EQ(Output().Model().RowText(24), std::string(80, ' '));
}

void EscapeAtPrompt() {
    Output().StartHeadless(25);
    Output().HideCursor();
    Output().ScriptKeys({27});
    Output().SetExitHook([](int code) {
        std::fprintf(stderr, "exit %d hidden=%d attr=%02X [%s]", code,
                     Output().CursorHidden() ? 1 : 0, Output().CurrentAttribute(),
                     Trimmed(Output().Model().RowText(24)).c_str());
    });
    RunOptions options;
    PausePrompt(options, ShippedSettings(), true);
    std::_Exit(3);
}

TEST(PausePromptEscape, EndsTheRunWithExitCode0) {
    EXPECT_EXIT(EscapeAtPrompt(), ::testing::ExitedWithCode(0), "exit 0 hidden=0 attr=07 \\[\\]");
}

TEST_F(PagingTest, PagesAreKeptAtEveryPageEndWithoutPausing) {
    settings[pauseEachScreen] = 1; // off
    List(21);
    EXPECT_EQ(pageStore.Count(), 0);
    List(0); // nothing
    ResetPaging();
    Output().StartHeadless(25);
    List(22);
    ASSERT_EQ(pageStore.Count(), 1);
    EXPECT_TRUE(waits.empty());
    const Page& first = pageStore.Slot(1);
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
    EXPECT_EQ(lineCount, 0);

    ResetPaging();
    Output().StartHeadless(25);
    List(22 + 24);
    ASSERT_EQ(pageStore.Count(), 2);
    EXPECT_EQ(row(pageStore.Slot(2), 0), "LINE 23 second");
    EXPECT_EQ(row(pageStore.Slot(2), 23), "LINE 46 second");
}

TEST_F(PagingTest, OnlyTheFirst14PagesAreKept) {
    settings[pauseEachScreen] = 1;
    List(22 + 24 * 15); // 16 page ends
    EXPECT_EQ(pageStore.Count(), PAGE_SLOTS);
    const Page& last = pageStore.Slot(14);
    std::string top;
    for (int c = 0; c < 80; ++c) top += static_cast<char>(last[static_cast<std::size_t>(c)].ch);
    // Page 14's first line, not that of a later page.
    EXPECT_EQ(Trimmed(top), "LINE " + std::to_string(22 + 24 * 12 + 1) + " second");
    FinalCapture();
    EXPECT_EQ(pageStore.Count(), PAGE_SLOTS);
}

TEST_F(PagingTest, FinalCaptureOnlyAfterAPageEnd) {
    settings[pauseEachScreen] = 1;
    List(10);
    FinalCapture();
    EXPECT_EQ(pageStore.Count(), 0);
    List(30);
    ASSERT_EQ(pageStore.Count(), 1);
    Output().Write("FOOTER");
    FinalCapture();
    ASSERT_EQ(pageStore.Count(), 2);
}

TEST_F(PagingTest, PausingPromptsOnTheBottomRowAfter22Lines) {
    for (int i = 0; i < 3; ++i) Output().ScriptKeys({'x'});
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
    ASSERT_EQ(pageStore.Count(), 3);
    EXPECT_EQ(pageStore.Slot(1)[23 * 80 + 5].ch, '2');
    EXPECT_EQ(pageStore.Slot(3)[0].ch, 'L');
    EXPECT_EQ(Output().Model().At(0, 24).ch, ' ');
}

TEST_F(PagingTest, ScrollOneLineModePromptsUnderEachNewLine) {
    // Down at the page end, then Down twice more, then another key.
    Output().ScriptKeys(
        {0, console::SCAN_DOWN, 0, console::SCAN_DOWN, 0, console::SCAN_DOWN, 'x', 'y'});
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
    EXPECT_EQ(pageStore.Count(), 2);
    EXPECT_EQ(Trimmed(waits[4].row24), "LINE 46 second");
}

TEST_F(PagingTest, TallScreensBreakEveryRowsLessOneLines) {
    Output().StartHeadless(43);
    options.screenRows = 43;
    settings[pauseEachScreen] = 1;
    List(39);
    EXPECT_EQ(pageStore.Count(), 0);
    ResetPaging();
    List(40); // heading, rule and 40 lines: 42 lines
    EXPECT_EQ(pageStore.Count(), 1);
}

} // namespace
} // namespace luma::lister
