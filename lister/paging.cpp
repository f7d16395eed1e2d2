#include "lister/paging.h"

#include <algorithm>

#include "console/key_decoder.h"
#include "lister/console_output.h"
#include "lister/run.h"
#include "lister/screen_rows.h"

namespace luma::lister {

using enum DefaultsByte;

namespace {

// The rows of one page: the top 24, or all but the prompt line on a
// smaller screen.
int PageRowsOnScreen(const console::Console& out) {
    // 25 rows give 24, 20 rows give 19, and a reported height of 0 still gives 1.
    return std::clamp(out.Rows() - 1, 1, PAGE_ROWS);
}

constexpr int PROMPT_WIDTH = 79;

} // namespace

int PromptRoom(int width) {
    return std::clamp(width - 1, 1, PROMPT_WIDTH);
}

std::string PausePromptFor(int width) {
    return FittingMarked({PAUSE_PROMPT,
                          " Down Arrow = ~Scroll Line~  Any Other Key = ~Scroll Page~  Escape = "
                          "~Exit~ ",
                          " \x19 = ~Line~  Any Other Key = ~Page~  Escape = ~Exit~ ",
                          " \x19 = ~Line~  Any Key = ~Page~  Esc = ~Exit~ "},
                         PromptRoom(width));
}

bool PageStore::Capture(const console::Console& out) {
    if (count_ >= PAGE_SLOTS) return false;
    if (slots_.empty()) slots_.reserve(PAGE_SLOTS);
    if (slots_.size() == static_cast<std::size_t>(count_)) slots_.emplace_back();
    Page& slot = slots_[static_cast<std::size_t>(count_)];
    slot.rowLength = out.Model().RowLength();
    slot.cells.assign(static_cast<std::size_t>(PAGE_ROWS) *
                          static_cast<std::size_t>(slot.rowLength),
                      console::Cell{});
    out.ReadRows(1, PageRowsOnScreen(out), slot.cells);
    ++count_;
    return true;
}

void PageStore::Restore(console::Console& out, int n) const {
    if (n < 1 || n > count_) return;
    const int rows = PageRowsOnScreen(out);
    const Page& page = Slot(n);
    const auto length = static_cast<std::size_t>(out.Model().RowLength());
    if (static_cast<std::size_t>(page.rowLength) == length) {
        out.WriteRows(1, rows, page.cells);
    } else {
        // The screen's rows changed their length since (a resized window):
        // each row as far as it fits.
        std::vector<console::Cell> relaid(static_cast<std::size_t>(PAGE_ROWS) * length);
        const auto kept = std::min(length, static_cast<std::size_t>(page.rowLength));
        for (std::size_t r = 0; r < static_cast<std::size_t>(PAGE_ROWS); ++r)
            std::copy_n(page.cells.begin() + static_cast<std::ptrdiff_t>(
                                                 r * static_cast<std::size_t>(page.rowLength)),
                        kept, relaid.begin() + static_cast<std::ptrdiff_t>(r * length));
        out.WriteRows(1, rows, relaid);
    }
    // A window grown past 25 rows: the rows under the page blank, above the
    // prompt's.
    if (const int below = out.Rows() - 1 - rows; below > 0) {
        const std::vector<console::Cell> blank(static_cast<std::size_t>(below) * length);
        out.WriteRows(rows + 1, below, blank);
    }
}

void FollowResize(ListerRun& run) {
    run.out.FollowResize();
    run.options.screenRows = ScreenRowCount(run.out);
}

// Blanks the current line in 0x07 and leaves the cursor at its start.
void BlankPromptLine(console::Console& out) {
    const int row = out.CursorRow();
    out.MoveCursor(1, row);
    SetColor(out, 0x07);
    out.PutRepeated(' ', PromptRoom(out.Columns()));
    out.MoveCursor(1, row);
}

PromptDecision PausePrompt(ListerRun& run, bool reset) {
    console::Console& out = run.out;
    if (out.Failed()) return PromptDecision::quit;
    if (run.options.redirect || !out.Interactive()) return PromptDecision::nextPage;
    if (reset) run.pager.lineCount = 0;
    WriteMarked(out, PausePromptFor(out.Columns()), run.settings[statusHighColor],
                run.settings[statusNormColor], false);
    out.MoveCursor(1, out.CursorRow());
    const int key = out.ReadKey();
    // A window that changed its size meanwhile kept the prompt's row in
    // view: the pages still to come have its rows.
    if (out.TakeResized()) FollowResize(run);
    BlankPromptLine(out);
    if (key == console::KEY_ESCAPE || out.Failed()) return PromptDecision::quit;
    run.pager.lineScroll = key == console::KEY_EXTENDED && out.ReadKey() == console::SCAN_DOWN;
    return run.pager.lineScroll ? PromptDecision::oneLine : PromptDecision::nextPage;
}

bool PageBreakCheck(ListerRun& run) {
    const bool pausing = run.settings.On(pauseEachScreen);
    Pager& pager = run.pager;
    if (run.out.TakeResized()) FollowResize(run);
    // Lines that wrapped take the rows they show on.
    pager.lineCount += run.out.TakeWrappedRows();
    // At or past it: a smaller window may have come mid-page.
    if (pager.lineCount >= run.options.screenRows - 1) {
        if (pausing && PausePrompt(run, true) == PromptDecision::quit) return false;
        pager.lineCount = 0;
        CapturePage(run);
    } else if (pausing && pager.lineScroll && run.out.CursorColumn() == 1) {
        if (PausePrompt(run, false) == PromptDecision::quit) return false;
    }
    return !run.out.Failed();
}

bool PagesMayBeReviewed(const ListerRun& run) {
    return run.settings.On(reviewMode) && run.options.screenRows < 26 && !run.options.redirect &&
           run.out.Interactive() && run.out.CursorAddressing();
}

void CapturePage(ListerRun& run) {
    if (PagesMayBeReviewed(run)) run.pager.pages.Capture(run.out);
}

void FinalCapture(ListerRun& run) {
    if (run.pager.pages.Count() > 0) CapturePage(run);
}

} // namespace luma::lister
