#include "console/terminal.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "common/system.h"

namespace luma::console {
namespace {

// What the signal handlers need, kept where they can reach it. Only one
// terminal session is ever active in a process.
int activeFd = -1;
termios savedMode;
termios rawMode;
volatile std::sig_atomic_t cursorHidden = 0;

constexpr char RESTORE_SEQUENCE[] = "\x1b[0m\x1b[?25h";
constexpr char HIDE_SEQUENCE[] = "\x1b[?25l";

// Only async-signal-safe calls: write, poll and tcsetattr.
void RestoreActive(bool writeSequence) {
    if (activeFd < 0) return;
    if (writeSequence) (void)sys::WriteAll(activeFd, RESTORE_SEQUENCE, sizeof RESTORE_SEQUENCE - 1);
    ::tcsetattr(activeFd, TCSANOW, &savedMode);
}

void OnInterrupt(int) {
    RestoreActive(true);
    // The shell's prompt goes on a line of its own.
    if (activeFd >= 0) (void)sys::WriteAll(activeFd, "\r\n", 2);
    ::_exit(255);
}

void OnTermination(int sig) {
    RestoreActive(true);
    activeFd = -1;
    // The handler was reset to the default; the signal ends the process as
    // soon as the handler returns.
    ::raise(sig);
}

// The kernel sends SIGXFSZ to the writer itself when a write passes the
// file-size limit: that write then fails (run-time error 101). Sent by
// anyone else, the signal ends the run like the others.
void OnFileSizeLimit(int sig, siginfo_t* info, void*) {
    if (info != nullptr && info->si_code == SI_USER && info->si_pid == ::getpid()) return;
    RestoreActive(true);
    activeFd = -1;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
    ::raise(sig);
}

volatile std::sig_atomic_t resumed = 0;

void OnStop(int);

void Handle(int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(sig, &action, nullptr);
}

void OnStop(int) {
    int fd = activeFd;
    RestoreActive(true);
    Handle(SIGTSTP, SIG_DFL, 0);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    ::raise(SIGTSTP);
    // Continued: back into raw mode; the screen is repainted where the run
    // waits for a key.
    if (fd >= 0) {
        ::tcsetattr(fd, TCSANOW, &rawMode);
        if (cursorHidden) (void)sys::WriteAll(fd, HIDE_SEQUENCE, sizeof HIDE_SEQUENCE - 1);
        resumed = 1;
    }
    Handle(SIGTSTP, OnStop, SA_RESTART);
}

// Every signal whose default action ends the process, but SIGINT (the
// lister's Ctrl-Break, exit code 255), SIGXFSZ (above) and the two that
// cannot be caught.
constexpr int ENDING_SIGNALS[] = {SIGHUP,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,
                                  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT,
                                  SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

} // namespace

void InstallPlainSignalHandlers() {
    Handle(SIGINT, OnInterrupt, 0);
    struct sigaction fileSize {};
    fileSize.sa_sigaction = OnFileSizeLimit;
    sigemptyset(&fileSize.sa_mask);
    fileSize.sa_flags = SA_SIGINFO | SA_RESTART;
    ::sigaction(SIGXFSZ, &fileSize, nullptr);
}

void InstallTerminalSignalHandlers() {
    InstallPlainSignalHandlers();
    for (const int sig : ENDING_SIGNALS) Handle(sig, OnTermination, SA_RESETHAND);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Handle(sig, OnTermination, SA_RESETHAND);
    Handle(SIGTSTP, OnStop, SA_RESTART);
}

bool TerminalSession::TakeResumed() {
    if (resumed == 0) return false;
    resumed = 0;
    return true;
}

bool TerminalSession::Open() {
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    if (!::isatty(fd)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    owned_ = true;
    return true;
}

bool TerminalSession::Adopt(int fd) {
    if (fd < 0 || !::isatty(fd)) return false;
    fd_ = fd;
    owned_ = false;
    return true;
}

bool TerminalSession::EnterRawMode() {
    if (fd_ < 0 || ::tcgetattr(fd_, &savedMode) != 0) return false;
    rawMode = savedMode;
    rawMode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL | IEXTEN));
    rawMode.c_lflag |= ISIG;
    rawMode.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | IXON));
    // A line feed only moves down, as on the PC screen and in the model.
    rawMode.c_oflag &= static_cast<tcflag_t>(~OPOST);
    rawMode.c_cc[VMIN] = 1;
    rawMode.c_cc[VTIME] = 0;
    activeFd = fd_;
    InstallTerminalSignalHandlers();
    return ::tcsetattr(fd_, TCSANOW, &rawMode) == 0;
}

int TerminalSession::Rows() const {
    winsize size{};
    if (fd_ < 0 || ::ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0) return 25;
    return std::min<int>(size.ws_row, 255);
}

void TerminalSession::NoteCursorHidden(bool hidden) {
    cursorHidden = hidden ? 1 : 0;
}

void TerminalSession::Restore(bool writeSequence) {
    if (fd_ < 0) return;
    if (activeFd == fd_) {
        RestoreActive(writeSequence);
        activeFd = -1;
    }
    if (owned_) ::close(fd_);
    fd_ = -1;
}

} // namespace luma::console
