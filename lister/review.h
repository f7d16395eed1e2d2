// The end of a listing run: review mode, in which the user pages back and
// forth through the kept screens.
#pragma once

#include <cstdint>
#include <string>

#include "common/settings_block.h"
#include "lister/run.h"

namespace luma::lister {

inline constexpr std::uint32_t SECONDS_PER_DAY = 86400;

// 4, 6, 8 or 10 seconds for reviewTimeout 0..3; 0 for any other value.
int ReviewTimeoutSeconds(std::uint8_t reviewTimeout);
// The four conditions of review mode.
bool ReviewWanted(const ListerRun& run);
// Seconds from `start` to `now` on the time-of-day clock; a review that runs
// past midnight sees the day wrap, not a negative time.
std::uint32_t ElapsedSeconds(std::uint32_t start, std::uint32_t now);
// A number for the prompt line: decimal, one blank after a single digit.
std::string PromptNumber(int n);

// The review prompt, marked for statusNormColor inside the tildes and
// statusHighColor outside.
std::string ReviewPromptText();

// The review line of a screen `width` columns wide: the prompt, and where
// the countdown and the screen number go (1-based column) with the room
// they have there. 80 columns and more: ReviewPromptText and column 58; a
// narrower screen gets the first shorter prompt that leaves the countdown
// room to its right, within the prompt room.
struct ReviewLine {
    std::string prompt;
    int numberColumn;
    int numberRoom;
};
ReviewLine ReviewLineFor(int width);

enum class ReviewEnd { otherKey, timedOut };

// Review mode on the kept screens, starting on the last one, until a key
// other than Up or Down or the time-out ends it (the prompt line blanked
// either way); the caller then ends the run. The first Up that pages back
// switches autoReviewTimeout off in the run's settings for the rest of the
// run. The time comes from the run's clock.
ReviewEnd ReviewMode(ListerRun& run);
// The last steps of a listing run: review mode when wanted, then the end of
// the run (redirect file closed, cursor shown, start-up attribute). Returns
// the exit code, 0 or 101.
int FinishRun(ListerRun& run);

} // namespace luma::lister
