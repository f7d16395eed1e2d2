// A pseudo-terminal for tests of what a program does to its terminal: the
// code under test runs in a child process on the slave side, the test reads
// everything it writes from the master side and acts on what it sees
// (answers a request, sends a signal, types a key, changes the size).
#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace luma::testing {

class PseudoTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(::grantpt(master_), 0);
        ASSERT_EQ(::unlockpt(master_), 0);
        slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave_, 0);
        SetSize(80, 25);
        ASSERT_EQ(::tcgetattr(slave_, &before_), 0);
    }
    void TearDown() override {
        ::close(slave_);
        ::close(master_);
    }

    // The terminal's size, as a window changing its size sets it (the
    // kernel then sends SIGWINCH to the terminal's foreground process group).
    void SetSize(int columns, int rows) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ::ioctl(master_, TIOCSWINSZ, &size);
    }

    // One thing the test does while the child runs: once `seen` has been
    // written (after what the step before waited for), `act` runs with the
    // child's process ID. Where the output stood then is in actedAt_.
    struct Step {
        std::string seen;
        std::function<void(pid_t)> act;
    };

    // Runs `body` in a child on the slave side and takes the steps; returns
    // the child's wait status, with what it wrote in output_.
    template <typename Body> int RunChild(Body body, std::vector<Step> steps) {
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(master_);
            body(slave_);
            std::_Exit(99);
        }
        std::size_t next = 0;
        std::size_t searchFrom = 0;
        int status = 0;
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) ReadSome();
            while (next < steps.size()) {
                const std::size_t at = output_.find(steps[next].seen, searchFrom);
                if (at == std::string::npos) break;
                searchFrom = at + steps[next].seen.size();
                actedAt_.push_back(output_.size());
                steps[next].act(pid);
                ++next;
            }
            if (::waitpid(pid, &status, WNOHANG) == pid) break;
        }
        Drain(); // what is left in the pty
        return status;
    }

    // The same with at most one step: `reply` typed when the child first
    // asks for the cursor position.
    template <typename Body> int RunChild(Body body, const std::string& reply = "") {
        std::vector<Step> steps;
        if (!reply.empty()) steps.push_back({"\x1b[6n", [this, reply](pid_t) { Type(reply); }});
        return RunChild(body, std::move(steps));
    }

    // Takes in what the child has written so far (from a step's act).
    void Drain() {
        pollfd p{master_, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0 && ReadSome()) {
        }
    }

    // Bytes as if typed on the terminal's keyboard.
    void Type(const std::string& bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }

    void ExpectModeRestored() {
        termios after{};
        ASSERT_EQ(::tcgetattr(slave_, &after), 0);
        EXPECT_EQ(after.c_lflag, before_.c_lflag);
        EXPECT_EQ(after.c_iflag, before_.c_iflag);
        EXPECT_NE(after.c_lflag & ICANON, 0u);
        EXPECT_NE(after.c_lflag & ECHO, 0u);
    }
    void ExpectCursorShownLast() {
        std::size_t hidden = output_.rfind("\x1b[?25l");
        std::size_t shown = output_.rfind("\x1b[?25h");
        ASSERT_NE(shown, std::string::npos) << output_;
        if (hidden != std::string::npos) {
            EXPECT_GT(shown, hidden);
        }
        EXPECT_NE(output_.rfind("\x1b[0m"), std::string::npos);
    }

    int master_ = -1;
    int slave_ = -1;
    termios before_{};
    std::string output_;
    std::vector<std::size_t> actedAt_;

  private:
    bool ReadSome() {
        char buffer[4096];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
};

} // namespace luma::testing
