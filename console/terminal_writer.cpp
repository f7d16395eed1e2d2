#include "console/terminal_writer.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace luma::console {

void TerminalWriter::EmitSgr(Attribute a) {
    char sequence[SGR_MAX];
    buffer_.append(sequence, AppendSgr(sequence, a));
    emitted_ = a;
}

void TerminalWriter::ColumnTo(int column) {
    if (kind_ != SinkKind::terminal) return;
    if (column == 0) {
        buffer_ += '\r';
        return;
    }
    buffer_ += "\x1b[";
    buffer_ += std::to_string(column + 1);
    buffer_ += 'G';
}

void TerminalWriter::MoveTo(int column, int row) {
    if (kind_ != SinkKind::terminal) return;
    buffer_ += "\x1b[";
    buffer_ += std::to_string(row + 1);
    buffer_ += ';';
    buffer_ += std::to_string(column + 1);
    buffer_ += 'H';
}

void TerminalWriter::Clear(Attribute a) {
    if (kind_ != SinkKind::terminal) return;
    if (a != emitted_) EmitSgr(a);
    buffer_ += "\x1b[2J\x1b[H";
}

void TerminalWriter::ResetColors() {
    if (kind_ != SinkKind::terminal) return;
    buffer_ += SGR_RESET;
    emitted_ = UNKNOWN;
}

void TerminalWriter::FlushSoon() {
    if (fd_ >= 0) Flush();
}

bool TerminalWriter::Flush() {
    if (fd_ < 0) return !failed_;
    const char* p = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0 && !failed_) {
        ssize_t n = ::write(fd_, p, left);
        if (n > 0) {
            p += n;
            left -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd waiting{fd_, POLLOUT, 0};
            ::poll(&waiting, 1, -1);
        } else {
            failed_ = true;
        }
    }
    buffer_.clear();
    return !failed_;
}

} // namespace luma::console
