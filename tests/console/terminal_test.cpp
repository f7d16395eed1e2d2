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
