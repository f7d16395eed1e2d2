#include "lister/review.h"

#include "console/key_decoder.h"
#include "lister/console_output.h"
#include "lister/entry_format.h"
#include "lister/paging.h"
#include "lister/run.h"

namespace luma::lister {

using enum DefaultsByte;
namespace {

constexpr int NUMBER_COLUMN = 58;
// "Timeout in 10 seconds".
constexpr int COUNTDOWN_WIDTH = 21;
// The keyboard is looked at this often while the countdown runs.
constexpr int POLL_MS = 50;

} // namespace

// A setting above 3 gives 0, so with autoReviewTimeout on the review ends on the loop's first
// pass.
int ReviewTimeoutSeconds(std::uint8_t reviewTimeout) {
    return reviewTimeout <= 3 ? 4 + 2 * reviewTimeout : 0;
}

bool ReviewWanted(const ListerRun& run) {
    return run.pager.pages.Count() > 0 && PagesMayBeReviewed(run) && !run.out.Failed();
}

// With start 86390 and now 5 the result is 5 + 86400 - 86390 = 15.
std::uint32_t ElapsedSeconds(std::uint32_t start, std::uint32_t now) {
    // Past midnight the time of day starts again from 0.
    return now >= start ? now - start : now + SECONDS_PER_DAY - start;
}

// The blank keeps one and two digits equally wide, so "9 " written over "10" leaves no old digit.
std::string PromptNumber(int n) {
    std::string text = std::to_string(n);
    if (text.size() == 1) text += ' ';
    return text;
}

std::string ReviewPromptText() {
    return std::string("~\x18Up/\x19") + "Down =~ Review ~    Any Other Key =~ Exit ~" +
           std::string(35, ' ') + "~";
}

ReviewLine ReviewLineFor(int width) {
    const int room = PromptRoom(width);
    if (width >= LAYOUT_WIDTH) return {ReviewPromptText(), NUMBER_COLUMN, room - NUMBER_COLUMN + 1};
    // The countdown ends a column short of the room, as on the full line.
    const int column = std::max(1, room - COUNTDOWN_WIDTH);
    const std::string words =
        FittingMarked({"\x18Up/\x19"
                       "Down =~ Review ~    Any Other Key =~ Exit ~",
                       "\x18Up/\x19"
                       "Down =~ Review ~  Any Key =~ Exit ~",
                       "\x18/\x19 =~ Review ~  Any Key =~ Exit ~", "\x18/\x19 =~ Review ~"},
                      column - 1);
    // Blanks in statusNormColor under the countdown, up to where it ends.
    const int blanks = std::max(0, room - 1 - MarkedLength(words));
    std::string prompt = "~" + words + std::string(static_cast<std::size_t>(blanks), ' ') + "~";
    return {CutMarked(prompt, room), column, room - column + 1};
}

ReviewEnd ReviewMode(ListerRun& run) {
    console::Console& out = run.out;
    SettingsBlock& settings = run.settings;
    const PageStore& pages = run.pager.pages;
    const int timeout = ReviewTimeoutSeconds(settings[reviewTimeout]);
    const Attribute norm = settings[statusNormColor];
    const Attribute high = settings[statusHighColor];
    int current = pages.Count();

    ReviewLine line = ReviewLineFor(out.Columns());
    WriteMarked(out, line.prompt, norm, high, false);
    int row = out.CursorRow();
    std::uint32_t start = run.clock();
    bool showCountdown = settings.On(autoReviewTimeout);
    int shown = -1; // the countdown now on screen
    const auto writeScreenNumber = [&] {
        out.MoveCursor(line.numberColumn, row);
        WriteMarked(
            out, CutMarked("Screen ~#" + PromptNumber(current) + "~            ", line.numberRoom),
            high, norm, false);
    };

    for (;;) {
        if (out.TakeResized()) {
            // The page drawn again, cut or padded to the new size, and the
            // prompt on the new last row.
            FollowResize(run);
            pages.Restore(out, current);
            row = out.Rows();
            out.MoveCursor(1, row);
            line = ReviewLineFor(out.Columns());
            WriteMarked(out, line.prompt, norm, high, false);
            shown = -1;
            if (!showCountdown) writeScreenNumber();
        }
        std::uint32_t elapsed = ElapsedSeconds(start, run.clock());
        if (showCountdown) {
            int remaining = elapsed >= static_cast<std::uint32_t>(timeout)
                                ? 0
                                : timeout - static_cast<int>(elapsed);
            if (remaining != shown) {
                out.MoveCursor(line.numberColumn, row);
                WriteMarked(out,
                            CutMarked("Timeout in ~" + PromptNumber(remaining) + "~ seconds",
                                      line.numberRoom),
                            high, norm, false);
                shown = remaining;
            }
        }
        // At or past the time-out (a clock that jumped by more than a second
        // must not let the review run on forever).
        if (settings.On(autoReviewTimeout) && elapsed >= static_cast<std::uint32_t>(timeout)) {
            BlankPromptLine(out);
            return ReviewEnd::timedOut;
        }
        if (!out.WaitForKey(POLL_MS)) continue;

        start = run.clock();
        shown = -1;
        int key = out.ReadKey();
        int scan = key == console::KEY_EXTENDED ? out.ReadKey() : -1;
        if (scan == console::SCAN_UP || scan == console::SCAN_DOWN) {
            bool up = scan == console::SCAN_UP;
            if (up ? current > 1 : current < pages.Count()) {
                if (up) settings[autoReviewTimeout] = 1; // off for the rest of the run
                current += up ? -1 : 1;
                pages.Restore(out, current);
                writeScreenNumber();
                showCountdown = false;
            }
            continue;
        }
        BlankPromptLine(out);
        return ReviewEnd::otherKey;
    }
}

int FinishRun(ListerRun& run) {
    if (ReviewWanted(run)) ReviewMode(run);
    return EndRun(run.out);
}

} // namespace luma::lister
