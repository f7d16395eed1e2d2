#include "console/terminal.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <termios.h>

namespace luma::console {
namespace {

// What gives the terminal back its colours and its cursor; hides it again.
constexpr std::string_view RESTORE_SEQUENCE = "\x1b[0m\x1b[?25h";
constexpr std::string_view HIDE_SEQUENCE = "\x1b[?25l";

} // namespace

sys::Status TerminalSession::Open() {
    sys::Result<sys::FileDescriptor> opened = sys::Open("/dev/tty", O_RDWR | O_NOCTTY);
    if (!opened.Ok()) return opened.AsStatus();
    if (!sys::IsTerminal(opened.value.Get())) return {ENOTTY, "isatty"};
    fd_ = std::move(opened.value);
    adopted_ = -1;
    return {};
}

sys::Status TerminalSession::Adopt(int fd) {
    if (fd < 0 || !sys::IsTerminal(fd)) return {ENOTTY, "isatty"};
    (void)fd_.Close();
    adopted_ = fd;
    return {};
}

sys::Status TerminalSession::EnterRawMode() {
    if (!IsOpen()) return {EBADF, "tcgetattr"};
    if (const sys::Status armed = guard_.Arm(Fd(), InterruptEnd::exit255); !armed.Ok())
        return armed;
    (void)TerminalGuard::SetLeaveBytes(RESTORE_SEQUENCE);
    termios raw = TerminalGuard::SavedMode();
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL | IEXTEN));
    raw.c_lflag |= ISIG;
    raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | IXON));
    // A line feed only moves down, as on the PC screen and in the model.
    raw.c_oflag &= static_cast<tcflag_t>(~OPOST);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    TerminalGuard::SetProgramMode(raw);
    return sys::SetTerminalMode(Fd(), raw);
}

int TerminalSession::Rows() const {
    if (!IsOpen()) return 25;
    const sys::Result<winsize> size = sys::WindowSize(Fd());
    if (!size.Ok() || size.value.ws_row == 0) return 25;
    return std::min<int>(size.value.ws_row, 255);
}

void TerminalSession::NoteCursorHidden(bool hidden) {
    (void)TerminalGuard::SetResumeBytes(hidden ? HIDE_SEQUENCE : std::string_view());
}

void TerminalSession::Restore(bool writeSequence) {
    if (!IsOpen()) return;
    (void)guard_.Release(writeSequence);
    (void)fd_.Close();
    adopted_ = -1;
}

} // namespace luma::console
