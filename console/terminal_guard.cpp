#include "console/terminal_guard.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace luma::console {
namespace {

// A value the handlers read while the program may be replacing it: two
// copies, and the index of the one in force switched only once the other is
// whole. The program sets values from its main thread only; the handlers
// never set them.
template <typename T> class HandlerSlot {
  public:
    void Store(const T& value) {
        const int next = 1 - at_.load(std::memory_order_relaxed);
        copies_[next] = value;
        at_.store(next, std::memory_order_release);
    }
    const T& Load() const { return copies_[at_.load(std::memory_order_acquire)]; }

  private:
    static_assert(std::atomic<int>::is_always_lock_free,
                  "handlers may read only lock-free atomics");
    T copies_[2]{};
    std::atomic<int> at_{0};
};

struct Bytes {
    char data[GUARD_BYTES_MAX];
    std::size_t size;
};

Bytes BytesOf(std::string_view text) {
    Bytes bytes{};
    if (!text.empty()) std::memcpy(bytes.data, text.data(), text.size());
    bytes.size = text.size();
    return bytes;
}

// The guarded terminal, -1 while none is.
volatile std::sig_atomic_t guardedFd = -1;
termios savedMode;
HandlerSlot<Bytes> leaveBytes;
HandlerSlot<Bytes> resumeBytes;
struct ProgramMode {
    termios mode;
    bool set;
};
HandlerSlot<ProgramMode> programMode;
volatile std::sig_atomic_t interruptEnd = static_cast<std::sig_atomic_t>(InterruptEnd::bySignal);
volatile std::sig_atomic_t resumed = 0;
volatile std::sig_atomic_t resized = 0;

// Every signal whose default action ends the process, but SIGINT (Ctrl-C,
// its own rule), SIGXFSZ (its own rule) and the two that cannot be caught;
// the real-time signals are added where they are installed.
constexpr int ENDING_SIGNALS[] = {SIGHUP,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,
                                  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT,
                                  SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

// --- the handlers: async-signal-safe calls only ------------------------------

void WriteBytes(int fd, const Bytes& bytes) {
    if (bytes.size > 0) (void)sys::WriteAll(fd, bytes.data, bytes.size);
}

// The leave bytes and the recorded mode, on the guarded terminal if any.
void GiveBack(int fd) {
    if (fd < 0) return;
    WriteBytes(fd, leaveBytes.Load());
    (void)sys::SetTerminalMode(fd, savedMode);
}

// Ends the process by `sig`, whose action is the default again by now.
void EndBySignal(int sig) {
    sys::UnblockSignal(sig);
    sys::RaiseSignal(sig);
}

void OnEndingSignal(int sig) {
    const int saved = errno;
    const int fd = guardedFd;
    guardedFd = -1;
    GiveBack(fd);
    EndBySignal(sig); // installed with SA_RESETHAND: the default action
    errno = saved;
}

void OnInterrupt(int sig) {
    const int saved = errno;
    const int fd = guardedFd;
    guardedFd = -1;
    GiveBack(fd);
    if (interruptEnd == static_cast<std::sig_atomic_t>(InterruptEnd::exit255)) {
        // The shell's prompt goes on a line of its own.
        if (fd >= 0) (void)sys::WriteAll(fd, "\r\n", 2);
        sys::ExitNow(255);
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    (void)sys::SetSignalAction(sig, fallback);
    EndBySignal(sig);
    errno = saved;
}

void OnFileSizeLimit(int sig, siginfo_t* info, void*) {
    if (info != nullptr && info->si_code == SI_USER && info->si_pid == sys::ProcessId()) return;
    const int saved = errno;
    const int fd = guardedFd;
    guardedFd = -1;
    GiveBack(fd);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    (void)sys::SetSignalAction(sig, fallback);
    EndBySignal(sig);
    errno = saved;
}

// SIGTSTP's own action, put back after each stop (set where installed).
struct sigaction stopAction {};

// Counts the continues, so that a stop can tell whether one came.
volatile std::sig_atomic_t continues = 0;

// The program's mode and its resume bytes back on the guarded terminal.
void Resume() {
    const int fd = guardedFd;
    if (fd < 0) return;
    const ProgramMode& mode = programMode.Load();
    if (mode.set) (void)sys::SetTerminalMode(fd, mode.mode);
    WriteBytes(fd, resumeBytes.Load());
    resumed = 1;
}

void OnContinue(int) {
    const int saved = errno;
    continues = continues + 1;
    Resume();
    errno = saved;
}

// The terminal goes back to the shell while the job is stopped. The continue
// that ends the stop runs its handler before the raise returns here (SIGCONT
// is not held back); a stop that the kernel dropped (an orphaned process
// group) gets the program's terminal back at once.
void OnStop(int) {
    const int saved = errno;
    GiveBack(guardedFd);
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    (void)sys::SetSignalAction(SIGTSTP, stop);
    sys::UnblockSignal(SIGTSTP);
    const std::sig_atomic_t before = continues;
    sys::RaiseSignal(SIGTSTP);
    if (continues == before) Resume();
    (void)sys::SetSignalAction(SIGTSTP, stopAction);
    errno = saved;
}

void OnResize(int) {
    resized = 1;
}

// --- installing them ---------------------------------------------------------

// Every handler runs with the other signals held back, so that one ending
// signal never cuts into another's giving back.
struct sigaction ActionOf(void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    action.sa_flags = flags;
    return action;
}

// Installs `action` for `sig`, unless the signal was ignored when the
// program started: that one is put back as it was.
void Install(int sig, const struct sigaction& action) {
    struct sigaction previous {};
    if (!sys::SetSignalAction(sig, action, &previous).Ok()) return;
    if (previous.sa_handler == SIG_IGN) (void)sys::SetSignalAction(sig, previous);
}

bool plainInstalled = false;
bool allInstalled = false;

// At exit() with a guard still armed (a program that leaves without its
// destructors).
void GiveBackAtExit() {
    const int fd = guardedFd;
    guardedFd = -1;
    GiveBack(fd);
}

void InstallAll() {
    if (allInstalled) return;
    allInstalled = true;
    if (!plainInstalled) InstallPlainSignalHandlers(static_cast<InterruptEnd>(interruptEnd));
    for (const int sig : ENDING_SIGNALS) Install(sig, ActionOf(OnEndingSignal, SA_RESETHAND));
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        Install(sig, ActionOf(OnEndingSignal, SA_RESETHAND));
    stopAction = ActionOf(OnStop, SA_RESTART);
    sigdelset(&stopAction.sa_mask, SIGCONT);
    Install(SIGTSTP, stopAction);
    Install(SIGCONT, ActionOf(OnContinue, SA_RESTART));
    // Owned here, so that curses installs no handler of its own: the
    // program's loop turns the flag into its resize.
    Install(SIGWINCH, ActionOf(OnResize, SA_RESTART));
    std::atexit(GiveBackAtExit);
}

} // namespace

void InstallPlainSignalHandlers(InterruptEnd interrupt) {
    interruptEnd = static_cast<std::sig_atomic_t>(interrupt);
    if (plainInstalled) return;
    plainInstalled = true;
    Install(SIGINT, ActionOf(OnInterrupt, 0));
    struct sigaction fileSize {};
    fileSize.sa_sigaction = OnFileSizeLimit;
    sigfillset(&fileSize.sa_mask);
    fileSize.sa_flags = SA_SIGINFO | SA_RESTART;
    Install(SIGXFSZ, fileSize);
}

sys::Status TerminalGuard::Arm(int fd, InterruptEnd interrupt) {
    if (armed_ || guardedFd >= 0) return {EBUSY, "terminal guard"};
    const sys::Result<termios> mode = sys::GetTerminalMode(fd);
    if (!mode.Ok()) return mode.AsStatus();
    savedMode = mode.value;
    leaveBytes.Store(Bytes{});
    resumeBytes.Store(Bytes{});
    programMode.Store(ProgramMode{});
    interruptEnd = static_cast<std::sig_atomic_t>(interrupt);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    guardedFd = fd;
    armed_ = true;
    InstallAll();
    return {};
}

termios TerminalGuard::SavedMode() {
    return savedMode;
}

bool TerminalGuard::SetLeaveBytes(std::string_view bytes) {
    if (bytes.size() > GUARD_BYTES_MAX) return false;
    leaveBytes.Store(BytesOf(bytes));
    return true;
}

void TerminalGuard::SetProgramMode(const termios& mode) {
    programMode.Store(ProgramMode{mode, true});
}

bool TerminalGuard::SetResumeBytes(std::string_view bytes) {
    if (bytes.size() > GUARD_BYTES_MAX) return false;
    resumeBytes.Store(BytesOf(bytes));
    return true;
}

sys::Status TerminalGuard::Release(bool writeLeave) {
    if (!armed_) return {};
    armed_ = false;
    const int fd = guardedFd;
    if (fd < 0) return {}; // a handler has given it back already
    guardedFd = -1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    sys::Status written;
    const Bytes& leave = leaveBytes.Load();
    if (writeLeave && leave.size > 0) written = sys::WriteAll(fd, leave.data, leave.size);
    const sys::Status mode = sys::SetTerminalMode(fd, savedMode);
    return written.Ok() ? mode : written;
}

bool TerminalGuard::TakeResumed() {
    if (resumed == 0) return false;
    resumed = 0;
    return true;
}

bool TerminalGuard::TakeResized() {
    if (resized == 0) return false;
    resized = 0;
    return true;
}

} // namespace luma::console
