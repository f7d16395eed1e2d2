// The console on a real pseudo-terminal: raw mode, the cursor report, and
// the terminal coming back as it was on every way out.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "console/console.h"
#include "tests/console/pseudo_terminal.h"

namespace luma::console {
namespace {

// The end of a run in a child process: the console ended, then the exit.
[[noreturn]] void EndAndExit(Console& out, int code) {
    (void)out.End();
    std::_Exit(code);
}

using luma::testing::PseudoTerminal;

TEST_F(PseudoTerminal, RawModeKeepsSignals) {
    int status = RunChild([](int fd) {
        Console out;
        if (!out.StartOnTerminal(fd).Ok()) std::_Exit(1);
        termios raw{};
        ::tcgetattr(fd, &raw);
        bool ok = (raw.c_lflag & ICANON) == 0 && (raw.c_lflag & ECHO) == 0 &&
                  (raw.c_lflag & ISIG) != 0 && (raw.c_iflag & ICRNL) == 0;
        EndAndExit(out, ok ? 0 : 2);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ExpectModeRestored();
    ExpectCursorShownLast();
}

TEST_F(PseudoTerminal, InterruptRestoresAndExits255) {
    int status = RunChild([](int fd) {
        Console out;
        if (!out.StartOnTerminal(fd).Ok()) std::_Exit(1);
        out.HideCursor();
        out.Write("listing");
        out.Flush();
        ::raise(SIGINT);
        std::_Exit(3);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);
    ExpectModeRestored();
    ExpectCursorShownLast();
    EXPECT_NE(output_.find("listing"), std::string::npos);
}

class TerminationSignal : public PseudoTerminal, public ::testing::WithParamInterface<int> {};

TEST_P(TerminationSignal, RestoresAndEndsByTheSignal) {
    int sig = GetParam();
    int status = RunChild([sig](int fd) {
        Console out;
        if (!out.StartOnTerminal(fd).Ok()) std::_Exit(1);
        out.HideCursor();
        out.Flush();
        ::raise(sig);
        std::_Exit(3);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), sig);
    ExpectModeRestored();
    ExpectCursorShownLast();
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal, ::testing::Values(SIGTERM, SIGHUP, SIGQUIT));

TEST_F(PseudoTerminal, RunTimeErrorRestoresAndReports) {
    int status = RunChild([](int fd) {
        Console out;
        if (!out.StartOnTerminal(fd).Ok()) std::_Exit(1);
        out.HideCursor();
        out.Write("half a line");
        out.ReportRuntimeError(RuntimeError::diskWrite);
        std::_Exit(101);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 101);
    ExpectModeRestored();
    ExpectCursorShownLast();
    EXPECT_NE(output_.find("half a line\x1b[0m\r\nRuntime error 101: disk write error\r\n"),
              std::string::npos)
        << output_;
}

TEST_F(PseudoTerminal, AReturnFromMainRestoresToo) {
    int status = RunChild([](int fd) {
        {
            Console out;
            if (!out.StartOnTerminal(fd).Ok()) std::_Exit(1);
            out.HideCursor();
        } // as a return from main ends the console
        std::_Exit(0);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ExpectModeRestored();
    ExpectCursorShownLast();
}

// Three lines written from row 5 of the terminal: the report says row 7 and
// the model's lines move up from the bottom to rows 5 to 7.
TEST_F(PseudoTerminal, CursorReportPlacesTheModel) {
    int status = RunChild(
        [](int fd) {
            Console out;
            if (!out.StartOnTerminal(fd).Ok()) std::_Exit(1);
            out.Write("one\r\ntwo\r\nthree");
            int row = out.CursorRow();
            const ScreenModel& m = out.Model();
            bool placed = m.RowText(4).starts_with("one") && m.RowText(6).starts_with("three") &&
                          m.RowText(24) == std::string(80, ' ');
            EndAndExit(out, placed ? row : 100);
        },
        "\x1b[7;6R");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST_F(PseudoTerminal, KeysTypedBeforeTheReportAreKept) {
    int status = RunChild(
        [](int fd) {
            Console out;
            if (!out.StartOnTerminal(fd).Ok()) std::_Exit(1);
            int row = out.CursorRow();
            int a = out.ReadKey();
            int b = out.ReadKey();
            int c = out.ReadKey();
            EndAndExit(out, row == 3 && a == 'x' && b == 0 && c == 0x50 ? 0 : 1);
        },
        "x\x1b[B\x1b[3;1R");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(PseudoTerminal, NoReportMeansTheLastRow) {
    int status = RunChild([](int fd) {
        Console out;
        if (!out.StartOnTerminal(fd).Ok()) std::_Exit(1);
        out.Write("a\r\nb");
        int row = out.CursorRow();
        EndAndExit(out, row == 25 && out.Model().RowText(23).starts_with("a") ? 0 : 1);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(PseudoTerminal, EscapeAloneAndArrowKeys) {
    int status = RunChild(
        [](int fd) {
            Console out;
            if (!out.StartOnTerminal(fd).Ok()) std::_Exit(1);
            out.CursorRow();
            int up0 = out.ReadKey(), up1 = out.ReadKey();
            int esc = out.ReadKey();
            EndAndExit(out, up0 == 0 && up1 == 0x48 && esc == 27 ? 0 : 1);
        },
        "\x1b[1;1R\x1bOA\x1b");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A wait for a key that cannot be made (poll fails) is a keyboard gone: the
// key is Escape at once, never a wait without end.
TEST_F(PseudoTerminal, AWaitThatFailsEndsTheKeys) {
    int status = RunChild([](int fd) {
        ::alarm(5); // a wait without end ends by SIGALRM
        Console out;
        if (!out.StartOnTerminal(fd).Ok()) std::_Exit(1);
        int key = -1;
        {
            sys::FaultScope failing{{sys::Call::poll, 0, EINVAL, 0, 1000000}};
            key = out.ReadKey();
        }
        EndAndExit(out, key == 27 ? 0 : 2);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ExpectModeRestored();
}

// A terminal that goes away without a hang-up signal (its other side
// closed, the keyboard at end of input) ends a wait with a time-out as it
// ends a wait without one: Escape, at once and every time after, so that
// review mode's loop of short waits ends instead of spinning; the run then
// ends as after Escape, not with the errors of writes to nobody.
TEST_F(PseudoTerminal, ATerminalGoneEndsTimedWaits) {
    int status = RunChild(
        [](int fd) {
            ::alarm(5);
            Console out;
            if (!out.StartOnTerminal(fd).Ok()) std::_Exit(1);
            out.CursorRow();
            out.Write("waiting");
            out.Flush();
            // Before the hang-up each wait takes its 50 ms; a wait that
            // returns at once without a key is the spin.
            int waits = 0;
            while (!out.WaitForKey(50))
                if (++waits > 200) std::_Exit(2);
            if (out.ReadKey() != 27) std::_Exit(3);
            if (!out.WaitForKey(1000) || out.ReadKey() != 27) std::_Exit(4);
            // What the run writes after it is dropped: no write error.
            out.Write("Files");
            out.LineEnd();
            std::_Exit(out.End() == RuntimeError::none ? 0 : 5);
        },
        {{"\x1b[6n", [this](pid_t) { Type("\x1b[25;1R"); }}, {"waiting", [this](pid_t) {
                                                                  ::close(master_);
                                                                  master_ = -1;
                                                              }}});
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(TerminalKindOf, DumbOnlyForDumbOrNoType) {
    const struct {
        const char* term;
        TerminalKind kind;
    } cases[] = {{nullptr, TerminalKind::dumb},
                 {"", TerminalKind::dumb},
                 {"dumb", TerminalKind::dumb},
                 {"dumb-emacs", TerminalKind::addressable},
                 {"xterm-256color", TerminalKind::addressable},
                 {"linux", TerminalKind::addressable},
                 {"vt100", TerminalKind::addressable}};
    for (const auto& c : cases)
        EXPECT_EQ(TerminalKindOf(c.term), c.kind) << (c.term ? c.term : "(unset)");
}

// A dumb terminal gets no escape sequence at all, whatever the run does:
// colours, a wrap, cursor motion on the row and off it, a clear, the cursor
// hidden, a stop and continue, the end. A prompt's line is blanked with
// blanks, and keys are still read.
TEST_F(PseudoTerminal, ADumbTerminalGetsNoEscapeSequence) {
    int status = RunChild(
        [](int fd) {
            Console out;
            if (!out.StartOnTerminal(fd, TerminalKind::dumb).Ok()) std::_Exit(1);
            if (out.CursorAddressing() || !out.Interactive()) std::_Exit(2);
            out.HideCursor();
            out.ClearScreen();
            out.SetAttribute(0x1E);
            out.Write("Path = C:\\");
            out.LineEnd();
            out.SetAttribute(0x70);
            out.PutRepeated(0xC4, 81);
            out.LineEnd();
            out.Write("prompt");
            out.MoveCursor(1, out.CursorRow());
            out.MoveCursor(58, 3);
            out.Flush();
            ::raise(SIGCONT); // the resume bytes, if any, and a repaint
            const int key = out.ReadKey();
            out.SetAttribute(0x07);
            out.PutRepeated(' ', 79);
            out.MoveCursor(1, out.CursorRow());
            EndAndExit(out, key == 'x' ? 0 : 3);
        },
        {{"prompt", [this](pid_t) { Type("x"); }}});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(output_.find('\x1b'), std::string::npos) << output_;
    EXPECT_NE(output_.find("Path = C:\\\r\n"), std::string::npos) << output_;
    EXPECT_NE(output_.find("prompt\r"), std::string::npos) << output_;
    ExpectModeRestored();
}

// An ending signal while a prompt waits for its key leaves the cursor at the
// start of a blank line, the prompt's text gone as after Escape: the shell's
// "Terminated" and its prompt start there.
TEST_F(PseudoTerminal, ASignalAtAPromptLeavesAFreshLine) {
    struct Case {
        const char* what;
        TerminalKind kind;
        std::string last; // what the terminal is sent last
    } cases[] = {
        {"an addressable terminal", TerminalKind::addressable, "\r\x1b[0m\x1b[K\x1b[?25h"},
        {"a dumb terminal", TerminalKind::dumb, "\r" + std::string(79, ' ') + "\r"},
    };
    for (const Case& c : cases) {
        output_.clear();
        // A dumb terminal is never asked where its cursor is.
        std::vector<Step> steps;
        if (c.kind == TerminalKind::addressable)
            steps.push_back({"\x1b[6n", [this](pid_t) { Type("\x1b[25;1R"); }});
        steps.push_back({"Any Other Key", [](pid_t pid) { ::kill(pid, SIGTERM); }});
        int status = RunChild(
            [&c](int fd) {
                Console out;
                if (!out.StartOnTerminal(fd, c.kind).Ok()) std::_Exit(1);
                out.CursorRow();
                out.HideCursor();
                out.Write("Any Other Key");
                out.MoveCursor(1, out.CursorRow());
                (void)out.ReadKey();
                std::_Exit(2);
            },
            steps);
        ASSERT_TRUE(WIFSIGNALED(status)) << c.what;
        EXPECT_EQ(WTERMSIG(status), SIGTERM) << c.what;
        const std::size_t prompt = output_.rfind("Any Other Key");
        ASSERT_NE(prompt, std::string::npos) << c.what;
        EXPECT_TRUE(output_.substr(prompt).ends_with("Any Other Key\r" + c.last))
            << c.what << ": " << output_.substr(prompt);
        ExpectModeRestored();
    }
}

// Standard output another terminal than the controlling one: the listing
// goes to standard output's terminal, the keys come from the controlling
// one, and nothing is written there (no cursor request either: its reply
// would reach the other keyboard).
TEST_F(PseudoTerminal, TheOutputGoesToTheTerminalOnStandardOutput) {
    const int otherMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(otherMaster, 0);
    ASSERT_EQ(::grantpt(otherMaster), 0);
    ASSERT_EQ(::unlockpt(otherMaster), 0);
    const std::string otherName = ::ptsname(otherMaster);
    const std::string controllingName = ::ptsname(master_);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(5);
        ::setsid();
        const int controlling = ::open(controllingName.c_str(), O_RDWR); // now the controlling one
        const int other = ::open(otherName.c_str(), O_RDWR | O_NOCTTY);
        if (controlling < 0 || other < 0 || ::dup2(other, STDOUT_FILENO) < 0) std::_Exit(1);
        Console out;
        out.Start();
        if (out.Mode() != ConsoleMode::terminal) std::_Exit(2);
        out.Write("listing");
        out.LineEnd();
        (void)out.CursorRow();
        out.Write("More?");
        const int key = out.ReadKey();
        out.Write("done");
        EndAndExit(out, key == 'k' ? 0 : 3);
    }
    auto readAll = [](int fd, std::string& into, int ms) {
        char buffer[4096];
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, ms) > 0) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            into.append(buffer, static_cast<std::size_t>(n));
        }
    };
    std::string onOther;
    for (int i = 0; i < 100 && onOther.find("More?") == std::string::npos; ++i)
        readAll(otherMaster, onOther, 20);
    Type("k");
    int status = 0;
    ::waitpid(pid, &status, 0);
    readAll(otherMaster, onOther, 50);
    readAll(master_, output_, 50);
    ::close(otherMaster);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(onOther.find("listing"), std::string::npos) << onOther;
    EXPECT_NE(onOther.find("done"), std::string::npos) << onOther;
    EXPECT_EQ(onOther.find("\x1b[6n"), std::string::npos) << onOther;
    EXPECT_EQ(output_.find("listing"), std::string::npos) << output_;
    EXPECT_EQ(output_.find("\x1b[6n"), std::string::npos) << output_;
}

} // namespace
} // namespace luma::console

namespace luma::console {
namespace {

// Without a controlling terminal the listing is plain text on standard
// output: glyphs in UTF-8, line feeds, no escape sequences, no keyboard.
TEST(NoTerminal, PlainTextOnStandardOutput) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::setsid(); // no controlling terminal from here on
        ::dup2(fds[1], STDOUT_FILENO);
        Console out;
        out.Start();
        if (out.Mode() != ConsoleMode::plain || out.Interactive()) std::_Exit(1);
        out.HideCursor();
        out.SetAttribute(0x1E);
        out.Write("Path = C:\\\x1b");
        out.LineEnd();
        out.SetAttribute(0x09);
        out.PutRepeated(0xC4, 81); // wraps in the model only
        out.LineEnd();
        out.MoveCursor(58, 3);
        out.ClearScreen();
        if (out.ReadKey() != 27) std::_Exit(2);
        EndAndExit(out, 0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    // The pipe ends when its last write end closes, which is why the parent shuts its own before
    // this. Reading before the wait keeps a full pipe from blocking the child.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string rule;
    for (int i = 0; i < 81; ++i) rule += "\u2500";
    EXPECT_EQ(text, "Path = C:\\\u2190\n" + rule + "\n");
}

} // namespace
} // namespace luma::console
