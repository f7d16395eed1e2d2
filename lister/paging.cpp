#include "lister/paging.h"

#include <algorithm>

#include "console/key_decoder.h"
#include "lister/console_output.h"

namespace luma::lister {

int lineCount = 0;
bool lineScroll = false;
PageStore pageStore;

namespace {

// The rows of one page: the top 24, or all but the prompt line on a
// smaller screen.
int PageRowsOnScreen() {
    return std::clamp(Output().Rows() - 1, 1, PAGE_ROWS);
}

constexpr int PROMPT_WIDTH = 79;

} // namespace

bool PageStore::Capture() {
    if (count_ >= PAGE_SLOTS) return false;
    Page& slot = slots_[static_cast<std::size_t>(count_)];
    slot.fill(console::Cell{});
    Output().ReadRows(1, PageRowsOnScreen(), slot);
    ++count_;
    return true;
}

void PageStore::Restore(int n) const {
    if (n < 1 || n > count_) return;
    Output().WriteRows(1, PageRowsOnScreen(), Slot(n));
}

void ResetPaging() {
    lineCount = 0;
    lineScroll = false;
    pageStore.Clear();
}

// Blanks the current line in 0x07 and leaves the cursor at its start.
void BlankPromptLine() {
    console::Console& out = Output();
    int row = out.CursorRow();
    out.MoveCursor(1, row);
    SetColor(0x07);
    out.PutRepeated(' ', PROMPT_WIDTH);
    out.MoveCursor(1, row);
}

void PausePrompt(const RunOptions& options, const SettingsBlock& settings, bool reset) {
    console::Console& out = Output();
    if (options.redirect || !out.Interactive()) return;
    if (reset) lineCount = 0;
    WriteMarked(PAUSE_PROMPT, settings[statusHighColor], settings[statusNormColor], false);
    out.MoveCursor(1, out.CursorRow());
    int key = out.ReadKey();
    BlankPromptLine();
    if (key == console::KEY_ESCAPE) EndRun();
    lineScroll = false;
    if (key == console::KEY_EXTENDED && out.ReadKey() == console::SCAN_DOWN) lineScroll = true;
}

void PageBreakCheck(const RunOptions& options, const SettingsBlock& settings) {
    bool pausing = settings.On(pauseEachScreen);
    if (lineCount == options.screenRows - 1) {
        if (pausing) PausePrompt(options, settings, true);
        lineCount = 0;
        CapturePage();
    } else if (pausing && lineScroll && Output().CursorColumn() == 1) {
        PausePrompt(options, settings, false);
    }
}

void CapturePage() {
    pageStore.Capture();
}

void FinalCapture() {
    if (pageStore.Count() > 0) CapturePage();
}

} // namespace luma::lister
