/*
 * Takes hold of a terminal, switches it to raw mode and gives it back. A session gets its
 * descriptor from Open or Adopt, then EnterRawMode arms the guard, whose saved mode is the base
 * for the raw one. From then on NoteKeyWait and NoteCursorHidden keep the bytes stored with
 * TerminalGuard in step with what the screen shows, and Restore releases the guard before it lets
 * the descriptor go.
 */
#include "console/terminal.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>

namespace luma::console {
namespace {

// What gives the terminal back its colours and its cursor; hides it again.
constexpr std::string_view RESTORE_SEQUENCE = "\x1b[0m\x1b[?25h";
constexpr std::string_view HIDE_SEQUENCE = "\x1b[?25l";
// The same at a prompt, the prompt's line blanked first in the terminal's
// own colours, the cursor at its start.
constexpr std::string_view PROMPT_RESTORE_SEQUENCE = "\r\x1b[0m\x1b[K\x1b[?25h";
// A dumb terminal's prompt line blanked with blanks (79, as Escape does).
constexpr std::string_view DUMB_PROMPT_BLANKING = "\r                                        "
                                                  "                                       \r";
static_assert(DUMB_PROMPT_BLANKING.size() == 79 + 2);

} // namespace

TerminalKind TerminalKindOf(const char* term) {
    if (term == nullptr || *term == '\0' || std::string_view(term) == "dumb")
        return TerminalKind::dumb;
    return TerminalKind::addressable;
}

sys::Status TerminalSession::Open() {
    sys::Result<sys::FileDescriptor> opened = sys::Open("/dev/tty", O_RDWR | O_NOCTTY);
    if (!opened.Ok()) return opened.AsStatus();
    if (!sys::IsTerminal(opened.value.Get())) return {ENOTTY, "isatty"};
    fd_ = std::move(opened.value);
    adopted_ = -1;
    return {};
}

sys::Status TerminalSession::Adopt(int fd) {
    // Checked before fd_ is closed, so a refused descriptor leaves the session as it was.
    if (fd < 0 || !sys::IsTerminal(fd)) return {ENOTTY, "isatty"};
    (void)fd_.Close();
    adopted_ = fd;
    return {};
}

sys::Status TerminalSession::EnterRawMode(TerminalKind kind) {
    if (!IsOpen()) return {EBADF, "tcgetattr"};
    if (const sys::Status armed = guard_.Arm(Fd(), InterruptEnd::exit255); !armed.Ok())
        return armed;
    kind_ = kind;
    if (kind == TerminalKind::addressable) (void)TerminalGuard::SetLeaveBytes(RESTORE_SEQUENCE);
    termios raw = TerminalGuard::SavedMode();
    // Input comes byte by byte without echo, and Enter arrives as a carriage return since ICRNL is
    // off; ISIG is on so that the interrupt key still raises its signal.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL | IEXTEN));
    raw.c_lflag |= ISIG;
    raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | IXON));
    // A line feed only moves down, as on the PC screen and in the model.
    raw.c_oflag &= static_cast<tcflag_t>(~OPOST);
    // A read waits for at least one byte, with no time limit.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    TerminalGuard::SetProgramMode(raw);
    return sys::SetTerminalMode(Fd(), raw);
}

// A failed query or a zero count leaves the default of TerminalSize; 300 rows are cut to 255,
// while columns are not capped.
TerminalSize SizeOfTerminal(int fd) {
    TerminalSize result;
    const sys::Result<winsize> size = sys::WindowSize(fd);
    if (!size.Ok()) return result;
    if (size.value.ws_row != 0) result.rows = std::min<int>(size.value.ws_row, 255);
    if (size.value.ws_col != 0) result.columns = size.value.ws_col;
    return result;
}

bool SameTerminal(int a, int b) {
    const sys::Result<struct stat> first = sys::FStat(a);
    const sys::Result<struct stat> second = sys::FStat(b);
    return first.Ok() && second.Ok() && first.value.st_rdev == second.value.st_rdev;
}

TerminalSize TerminalSession::Size() const {
    return IsOpen() ? SizeOfTerminal(Fd()) : TerminalSize{};
}

void TerminalSession::NoteCursorHidden(bool hidden) {
    (void)TerminalGuard::SetResumeBytes(hidden ? HIDE_SEQUENCE : std::string_view());
}

void TerminalSession::NoteKeyWait(bool waiting) const {
    if (!IsOpen()) return;
    // A dumb terminal is given no escape sequences, so outside a prompt its leave bytes are empty.
    if (kind_ == TerminalKind::dumb)
        (void)TerminalGuard::SetLeaveBytes(waiting ? DUMB_PROMPT_BLANKING : std::string_view());
    else
        (void)TerminalGuard::SetLeaveBytes(waiting ? PROMPT_RESTORE_SEQUENCE : RESTORE_SEQUENCE);
}

void TerminalSession::Restore(bool writeSequence) {
    if (!IsOpen()) return;
    (void)guard_.Release(writeSequence);
    (void)fd_.Close();
    // An adopted descriptor is only forgotten here; closing it stays with whoever passed it in.
    adopted_ = -1;
}

} // namespace luma::console
