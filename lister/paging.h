// Screens of output: the line counter, the paging prompt at each full screen,
// and the store of the screens kept for review mode.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "common/settings_block.h"
#include "console/cell.h"
#include "console/console.h"
#include "lister/run_options.h"

namespace luma::lister {

inline constexpr int PAGE_ROWS = 24;
inline constexpr int PAGE_SLOTS = 14;

// The top rows of a screen, each as long as the screen model's rows were at
// the capture (80 cells unless the view took a wider screen's full width).
struct Page {
    int rowLength = console::SCREEN_COLUMNS;
    std::vector<console::Cell> cells;
    const console::Cell& operator[](std::size_t i) const { return cells[i]; }
};

// The kept screens: the top 24 rows of each, the first 14 of a run. Later
// captures are not kept. A slot is made when it is first filled.
class PageStore {
  public:
    // Copies the top 24 rows of the screen into the next slot. False when
    // all slots are taken (nothing is written then).
    bool Capture(const console::Console& out);
    int Count() const { return count_; }
    // Slot n, 1-based, 1 <= n <= Count().
    const Page& Slot(int n) const { return slots_[static_cast<std::size_t>(n - 1)]; }
    // Writes slot n back to the top 24 rows of the screen.
    void Restore(console::Console& out, int n) const;
    void Clear() { count_ = 0; }

  private:
    std::vector<Page> slots_; // reserved for every slot at the first capture
    int count_ = 0;
};

// The paging state of one run.
struct Pager {
    // Lines written since the last page end. The listing sets it to 2 after
    // its heading and rule and adds 1 for every completed line; the drive
    // report likewise.
    int lineCount = 0;
    // Set while the user, at the last prompt, chose to scroll one line.
    bool lineScroll = false;
    PageStore pages;
};

struct ListerRun;

inline constexpr char PAUSE_PROMPT[] =
    " Down Arrow = ~Scroll Line~      Any Other Key  = ~Scroll Page~      Escape = ~Exit~ ";

// The columns a prompt line may take on a screen `width` columns wide: 79,
// or all but the last column of a narrower one, so that it never wraps.
int PromptRoom(int width);
// The paging prompt for a screen `width` columns wide: PAUSE_PROMPT, or on
// a narrower screen the first shorter form that fits its prompt room.
std::string PausePromptFor(int width);

enum class [[nodiscard]] PromptDecision{
    nextPage, // any other key (or no prompt at all)
    oneLine,  // Down: the prompt again under the next line
    quit,     // Escape, or the output failed: the run ends
};

// The paging prompt on the current line; waits for a key. Returns at once
// (nextPage) when the listing goes to the redirect file or there is no
// keyboard, and quit when the output has failed. lineScroll follows the
// decision; reset sets lineCount to 0 first.
PromptDecision PausePrompt(ListerRun& run, bool reset);
// The run follows a new window size: the console's rows and the rows of the
// pages still to come.
void FollowResize(ListerRun& run);
// Blanks the current line (the prompt room in 0x07), cursor back at its start.
void BlankPromptLine(console::Console& out);
// After each entry of the listing: the rows that lines wrapped onto are
// counted as lines; a page end when lineCount reaches screenRows - 1 (prompt when pausing,
// lineCount 0, the screen kept), else the prompt under each new line in scroll-one-line mode. False
// when the run is to end here (quit at the prompt, or a failed write).
bool PageBreakCheck(ListerRun& run);
// Whether review mode could show kept screens at the end of this run: it is
// on, the screen has at most 25 rows, and the listing goes to an interactive
// terminal that can move its cursor (not a dumb one), not the redirect file.
bool PagesMayBeReviewed(const ListerRun& run);
// Keeps the top 24 rows of the screen in the next slot (see PageStore), when
// they may be reviewed; nothing is kept for a run that cannot review them.
void CapturePage(ListerRun& run);
// After the listing's footer: the last screen is kept too, when any page end
// came before.
void FinalCapture(ListerRun& run);

} // namespace luma::lister
