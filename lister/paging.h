// Screens of output: the line counter, the paging prompt at each full screen,
// and the store of the screens kept for review mode.
#pragma once

#include <array>
#include <cstddef>

#include "common/settings_block.h"
#include "console/cell.h"
#include "lister/run_options.h"

namespace luma::lister {

inline constexpr int PAGE_ROWS = 24;
inline constexpr int PAGE_SLOTS = 14;
inline constexpr std::size_t PAGE_CELLS = PAGE_ROWS * console::SCREEN_COLUMNS;

using Page = std::array<console::Cell, PAGE_CELLS>;

// The kept screens: the top 24 rows of each, the first 14 of a run. Later
// captures are not kept.
class PageStore {
  public:
    // Copies the top 24 rows of the screen into the next slot. False when
    // all slots are taken (nothing is written then).
    bool Capture();
    int Count() const { return count_; }
    // Slot n, 1-based, 1 <= n <= Count().
    const Page& Slot(int n) const { return slots_[static_cast<std::size_t>(n - 1)]; }
    // Writes slot n back to the top 24 rows of the screen.
    void Restore(int n) const;
    void Clear() { count_ = 0; }

  private:
    std::array<Page, PAGE_SLOTS> slots_{};
    int count_ = 0;
};

// Lines written since the last page end. The listing sets it to 2 after
// its heading and rule and adds 1 for every completed line; the drive report
// likewise.
extern int lineCount;
// Set while the user, at the last prompt, chose to scroll one line.
extern bool lineScroll;
extern PageStore pageStore;

// Back to the start of a run: lineCount 0, lineScroll false, no pages.
void ResetPaging();

inline constexpr char PAUSE_PROMPT[] =
    " Down Arrow = ~Scroll Line~      Any Other Key  = ~Scroll Page~      Escape = ~Exit~ ";

// The paging prompt on the current line; waits for a key. Returns at once
// when the listing goes to the redirect file or there is no keyboard.
// Escape ends the run (exit code 0); Down Arrow sets lineScroll, any other
// key clears it. reset sets lineCount to 0 first.
void PausePrompt(const RunOptions& options, const SettingsBlock& settings, bool reset);
// Blanks the current line (79 blanks in 0x07), cursor back at its start.
void BlankPromptLine();
// After each entry of the listing: a page end when lineCount reaches
// screenRows - 1 (prompt when pausing, lineCount 0, the screen kept), else
// the prompt under each new line in scroll-one-line mode.
void PageBreakCheck(const RunOptions& options, const SettingsBlock& settings);
// Keeps the top 24 rows of the screen in the next slot (see PageStore).
void CapturePage();
// After the listing's footer: the last screen is kept too, when any page end
// came before.
void FinalCapture();

} // namespace luma::lister
