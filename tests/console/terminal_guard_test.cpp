// The terminal guard on a real pseudo-terminal: an ending signal gives the
// terminal back with the prepared bytes and ends the process as the signal
// does; a stop gives it back until the job continues; a continue and a
// window-size change are flags for the program's own loop, and a new size
// writes nothing at all.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "console/console.h"
#include "console/terminal_guard.h"
#include "tests/console/pseudo_terminal.h"

namespace luma::console {
namespace {

constexpr char LEAVE[] = "<leave>";
constexpr char RESUME[] = "<resume>";

// The mode a program runs in: no echo, no line editing.
termios ProgramModeOf(termios mode) {
    mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    return mode;
}

bool SameMode(const termios& a, const termios& b) {
    return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag;
}

bool ModeIs(int fd, const termios& wanted) {
    termios now{};
    return ::tcgetattr(fd, &now) == 0 && SameMode(now, wanted);
}

// Arms a guard on fd with the test's bytes and puts the terminal in the
// program's mode; false (in the child) when anything fails.
bool ArmInProgramMode(TerminalGuard& guard, int fd, InterruptEnd interrupt) {
    if (!guard.Arm(fd, interrupt).Ok()) return false;
    const termios program = ProgramModeOf(TerminalGuard::SavedMode());
    TerminalGuard::SetProgramMode(program);
    return TerminalGuard::SetLeaveBytes(LEAVE) && TerminalGuard::SetResumeBytes(RESUME) &&
           sys::SetTerminalMode(fd, program).Ok();
}

// A child's marker in the output, written at once.
void Mark(int fd, const char* text) {
    (void)sys::WriteAll(fd, text, std::strlen(text));
}

class GuardedTerminal : public luma::testing::PseudoTerminal {};

TEST_F(GuardedTerminal, AWindowSizeChangeIsAFlagAndWritesNothing) {
    int status = RunChild([](int fd) {
        TerminalGuard guard;
        if (!ArmInProgramMode(guard, fd, InterruptEnd::bySignal)) std::_Exit(1);
        const termios program = ProgramModeOf(TerminalGuard::SavedMode());
        (void)TerminalGuard::TakeResized();
        Mark(fd, "[before]");
        sys::RaiseSignal(SIGWINCH);
        const bool flagged = TerminalGuard::TakeResized();
        const bool once = !TerminalGuard::TakeResized();
        const bool noResume = !TerminalGuard::TakeResumed();
        const bool modeKept = ModeIs(fd, program);
        Mark(fd, "[after]");
        (void)guard.Release(false);
        std::_Exit(flagged && once && noResume && modeKept ? 0 : 2);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the flag, once, and the mode as it was";
    EXPECT_NE(output_.find("[before][after]"), std::string::npos) << output_;
    ExpectModeRestored();
}

// SIGWINCH while the lister's console waits for a key at a prompt: the key
// still comes, the flag is set, and nothing reaches the terminal in between.
TEST_F(GuardedTerminal, AWindowSizeChangeAtThePromptReachesTheConsoleAsAFlag) {
    int status = RunChild(
        [](int fd) {
            Console out;
            if (!out.StartOnTerminal(fd).Ok()) std::_Exit(1);
            (void)out.CursorRow(); // asked and answered before the prompt
            (void)TerminalGuard::TakeResized();
            out.Write("More? ");
            const int key = out.ReadKey();
            const bool flagged = TerminalGuard::TakeResized();
            out.Write("done");
            (void)out.End();
            std::_Exit(key == 'x' && flagged ? 0 : 2);
        },
        {{"\x1b[6n", [this](pid_t) { Type("\x1b[25;1R"); }},
         {"More? ", [this](pid_t child) {
              ::usleep(50 * 1000); // into its wait for the key
              SetSize(100, 30);    // the kernel sends SIGWINCH
              ::kill(child, SIGWINCH);
              ::usleep(100 * 1000);
              Type("x");
          }}});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the key after the signal, and the flag";
    ASSERT_EQ(actedAt_.size(), 2u);
    EXPECT_EQ(output_.substr(actedAt_[1]).rfind("done", 0), 0u)
        << "nothing between the prompt and the next output: " << output_.substr(actedAt_[1]);
    ExpectModeRestored();
}

TEST_F(GuardedTerminal, AContinueGivesTheProgramItsModeAndSetsAFlag) {
    int status = RunChild([](int fd) {
        TerminalGuard guard;
        if (!ArmInProgramMode(guard, fd, InterruptEnd::bySignal)) std::_Exit(1);
        const termios program = ProgramModeOf(TerminalGuard::SavedMode());
        (void)TerminalGuard::TakeResumed();
        // The shell set its own mode meanwhile (a stop the program did not
        // see coming: SIGSTOP).
        (void)sys::SetTerminalMode(fd, TerminalGuard::SavedMode());
        Mark(fd, "[before]");
        sys::RaiseSignal(SIGCONT);
        const bool flagged = TerminalGuard::TakeResumed() && !TerminalGuard::TakeResumed();
        const bool modeBack = ModeIs(fd, program);
        Mark(fd, "[after]");
        (void)guard.Release(false);
        std::_Exit(flagged && modeBack ? 0 : 2);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the flag, once, and the program's mode back";
    EXPECT_NE(output_.find(std::string("[before]") + RESUME + "[after]"), std::string::npos)
        << output_;
    ExpectModeRestored();
}

// Ctrl-Z: the leave bytes and the shell's mode while stopped; the program's
// mode, the resume bytes and the flag once continued.
TEST_F(GuardedTerminal, AStopGivesTheTerminalBackUntilTheJobContinues) {
    bool stopped = false;
    bool shellModeWhileStopped = false;
    int status = RunChild(
        [](int fd) {
            // A process group of its own, whose parent (the test) is in
            // another group of the session: not orphaned, so its stop is
            // not dropped.
            ::setpgid(0, 0);
            TerminalGuard guard;
            if (!ArmInProgramMode(guard, fd, InterruptEnd::bySignal)) std::_Exit(1);
            const termios program = ProgramModeOf(TerminalGuard::SavedMode());
            (void)TerminalGuard::TakeResumed();
            Mark(fd, "[stopping]");
            sys::RaiseSignal(SIGTSTP);
            const bool flagged = TerminalGuard::TakeResumed();
            const bool modeBack = ModeIs(fd, program);
            Mark(fd, "[going on]");
            (void)guard.Release(false);
            std::_Exit(flagged && modeBack ? 0 : 2);
        },
        {{LEAVE, [&](pid_t child) {
              int waited = 0;
              stopped = ::waitpid(child, &waited, WUNTRACED) == child && WIFSTOPPED(waited);
              shellModeWhileStopped = ModeIs(slave_, before_);
              ::kill(child, SIGCONT);
          }}});
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(shellModeWhileStopped);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the flag and the program's mode after the continue";
    EXPECT_NE(output_.find(std::string("[stopping]") + LEAVE + RESUME + "[going on]"),
              std::string::npos)
        << output_;
    ExpectModeRestored();
}

struct EndingCase {
    const char* name;
    int sig;
    InterruptEnd interrupt;
    int exitStatus;    // -1: the process ends by the signal
    const char* after; // what the terminal shows after the leave bytes
};

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

class GuardedEnd : public GuardedTerminal, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(GuardedEnd, GivesTheTerminalBackAndEndsAsTheSignalSays) {
    const EndingCase c = GetParam();
    int status = RunChild([c](int fd) {
        TerminalGuard guard;
        if (!ArmInProgramMode(guard, fd, c.interrupt)) std::_Exit(1);
        Mark(fd, "[running]");
        sys::RaiseSignal(c.sig);
        std::_Exit(3);
    });
    if (c.exitStatus < 0) {
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.sig);
    } else {
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), c.exitStatus);
    }
    const std::string ending = std::string("[running]") + LEAVE + c.after;
    ASSERT_GE(output_.size(), ending.size());
    EXPECT_EQ(output_.substr(output_.size() - ending.size()), ending);
    ExpectModeRestored();
}

INSTANTIATE_TEST_SUITE_P(
    Signals, GuardedEnd,
    ::testing::Values(EndingCase{"Term", SIGTERM, InterruptEnd::bySignal, -1, ""},
                      EndingCase{"Hangup", SIGHUP, InterruptEnd::exit255, -1, ""},
                      EndingCase{"RealTime", SIGRTMIN + 1, InterruptEnd::bySignal, -1, ""},
                      EndingCase{"InterruptBySignal", SIGINT, InterruptEnd::bySignal, -1, ""},
                      // CR LF after the shell's mode is back, whose output
                      // processing makes the line feed CR LF.
                      EndingCase{"InterruptExit255", SIGINT, InterruptEnd::exit255, 255, "\r\r\n"},
                      // Raised by the program itself, not by the kernel for a
                      // write past the limit: it ends the run too.
                      EndingCase{"FileSizeSent", SIGXFSZ, InterruptEnd::bySignal, -1, ""}));

// A signal ignored when the program started (nohup) stays ignored.
TEST_F(GuardedTerminal, ASignalIgnoredAtStartStaysIgnored) {
    int status = RunChild([](int fd) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        (void)sys::SetSignalAction(SIGHUP, ignore);
        TerminalGuard guard;
        if (!ArmInProgramMode(guard, fd, InterruptEnd::bySignal)) std::_Exit(1);
        sys::RaiseSignal(SIGHUP);
        const bool kept = sys::SignalAction(SIGHUP).value.sa_handler == SIG_IGN;
        (void)guard.Release(true);
        std::_Exit(kept ? 0 : 2);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(output_.find(LEAVE), std::string::npos) << "given back by Release";
    ExpectModeRestored();
}

TEST_F(GuardedTerminal, OneGuardAtATimeAndNoneOnAFileThatIsNoTerminal) {
    int status = RunChild([](int fd) {
        TerminalGuard first;
        TerminalGuard second;
        const bool armed = first.Arm(fd, InterruptEnd::bySignal).Ok();
        const sys::Status busy = second.Arm(fd, InterruptEnd::bySignal);
        (void)first.Release(false);
        const sys::Result<sys::FileDescriptor> file = sys::Open("/dev/null", O_RDONLY);
        const sys::Status notTerminal = second.Arm(file.value.Get(), InterruptEnd::bySignal);
        const bool again = second.Arm(fd, InterruptEnd::bySignal).Ok();
        std::_Exit(armed && busy.error == EBUSY && notTerminal.error == ENOTTY && again ? 0 : 2);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace luma::console
