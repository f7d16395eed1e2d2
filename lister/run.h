// One run of the lister and what it works with: the console it writes to,
// its options and settings, the pager and page store, and the clock of
// review mode. main builds it; tests build one over a headless console.
#pragma once

#include <cstdint>

#include "common/settings_block.h"
#include "console/console.h"
#include "dos/clock.h"
#include "lister/paging.h"
#include "lister/run_options.h"

namespace luma::lister {

// The time of day in seconds (h*3600 + m*60 + s).
using ClockFunction = std::uint32_t (*)();

struct ListerRun {
    explicit ListerRun(console::Console& console) : out(console) {}
    ListerRun(const ListerRun&) = delete;
    ListerRun& operator=(const ListerRun&) = delete;

    console::Console& out;
    RunOptions options;
    SettingsBlock settings;
    Pager pager;
    ClockFunction clock = dos::TimeOfDaySeconds;
};

// How a part of the run ended; main alone turns it into the exit code.
enum class [[nodiscard]] Outcome{
    done,        // on to the next step
    empty,       // a listing without entries: the footer is written, no review
    quit,        // Escape at a prompt: the run ends at once (exit code 0)
    writeFailed, // a write of the output failed (run-time error 101)
};

} // namespace luma::lister
