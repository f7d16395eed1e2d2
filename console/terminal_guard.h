// The terminal guard: the one place that gives the terminal back when a
// program leaves it by a signal, for the lister and the setup program alike.
//
// It records the terminal's mode once, when armed. The handlers use only
// async-signal-safe calls (write, tcsetattr, sigaction, sigprocmask, raise,
// getpid, _exit) on bytes prepared beforehand: a signal that ends a process writes the leave
// bytes, sets the recorded mode again and ends the process as that signal
// does (Ctrl-C may instead exit with 255, the lister's Ctrl-Break). A stop
// (Ctrl-Z) gives the terminal back the same way before the job stops. A
// continue puts the program's mode and its resume bytes back and sets a
// flag; a window-size change only sets a flag. Everything else, such as
// drawing the screen again or reading the new size, is for the program's own
// loop to do when it sees the flag (TakeResumed, TakeResized).
//
// The handlers are installed the first time a guard is armed and stay for the
// rest of the process; while no guard is armed they give nothing back, so
// each signal then ends, stops or changes nothing as its default action
// would. A signal that was ignored when the program started stays ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <termios.h>

#include "common/system.h"

namespace luma::console {

// What Ctrl-C (SIGINT) does.
enum class InterruptEnd : std::uint8_t {
    bySignal, // as every other ending signal: the end by the signal, 128 + 2
    exit255,  // the lister's Ctrl-Break: the terminal back, CR LF, exit status 255
};

// The room for each prepared byte string.
inline constexpr std::size_t GUARD_BYTES_MAX = 256;

// Arms and disarms the one guarded terminal of the process.
class TerminalGuard {
  public:
    TerminalGuard() = default;
    // Gives the terminal back (leave bytes, then the recorded mode) if the
    // guard is still armed.
    ~TerminalGuard() { (void)Release(true); }
    TerminalGuard(const TerminalGuard&) = delete;
    TerminalGuard& operator=(const TerminalGuard&) = delete;

    // Guards terminal `fd` (not owned): its mode now is what every way out
    // gives back, Ctrl-C ends as `interrupt` says, and no bytes are prepared
    // yet. Fails with the error of tcgetattr (ENOTTY: not a terminal), or
    // with EBUSY while another guard is armed.
    sys::Status Arm(int fd, InterruptEnd interrupt);
    bool Armed() const { return armed_; }
    // The mode recorded by Arm.
    static termios SavedMode();

    // What the handlers write before the recorded mode is set again: the
    // bytes that end the program's screen (colours, cursor, alternate
    // screen, mouse reports). False, with the last bytes kept, when `bytes`
    // is longer than GUARD_BYTES_MAX.
    [[nodiscard]] static bool SetLeaveBytes(std::string_view bytes);
    // What comes back when the job continues: the program's mode, then these
    // bytes (the cursor hidden again, say). Without a program mode the
    // terminal stays as the shell left it until the program sets it itself.
    static void SetProgramMode(const termios& mode);
    [[nodiscard]] static bool SetResumeBytes(std::string_view bytes);

    // Gives the terminal back now: the leave bytes (unless the caller has
    // sent its own: false), then the recorded mode; the guard is disarmed.
    // Releasing a guard that is not armed does nothing.
    sys::Status Release(bool writeLeave);

    // True once after the job continued (after Ctrl-Z and fg, or any
    // SIGCONT) while a guard was armed: the screen needs drawing again.
    static bool TakeResumed();
    // True once after the terminal's window changed its size (SIGWINCH).
    static bool TakeResized();

  private:
    bool armed_ = false;
};

// Without a terminal there is nothing to give back: only SIGINT (as
// `interrupt` says) and SIGXFSZ are caught, and every other signal keeps its
// default action, which ends the process the same way and costs no system
// call at start-up. The kernel sends SIGXFSZ to a writer whose write passes
// the file-size limit; that write then fails instead (run-time error 101).
// Sent by anyone else, SIGXFSZ ends the run as the other signals do.
void InstallPlainSignalHandlers(InterruptEnd interrupt);

} // namespace luma::console
