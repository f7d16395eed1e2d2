#include "console/keyboard.h"

#include "console/terminal.h"

#include <cerrno>
#include <poll.h>
#include <time.h>

#include "common/system.h"
#include "console/key_decoder.h"

namespace luma::console {
namespace {

// How long the rest of an escape sequence may take to arrive before an
// Escape counts as the key alone.
constexpr int ESCAPE_WAIT_MS = 40;

long MillisecondsSince(const timespec& start) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // The nanosecond part may be negative and still adds up: from 1.9 s to 2.1 s is 1000 - 800 =
    // 200.
    return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

} // namespace

bool Keyboard::FillInput(int timeoutMs) {
    if (fd_ < 0) return false;
    pollfd ready{fd_, POLLIN, 0};
    sys::Result<int> polled;
    for (;;) {
        polled = sys::Poll(&ready, 1, timeoutMs);
        if (TerminalSession::TakeResumed() && onResume) onResume();
        // A signal that the run goes on after (a continue, a new window
        // size) is no time-out: the wait begins again.
        if (polled.error != EINTR) break;
    }
    if (!polled.Ok()) {
        fd_ = -1; // a wait that cannot be made: no more keys
        return false;
    }
    if (polled.value == 0) return false;
    if ((ready.revents & POLLNVAL) != 0) {
        fd_ = -1; // a descriptor closed under the keyboard: no more keys
        return false;
    }
    if ((ready.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return false;
    std::uint8_t bytes[256];
    const sys::Result<std::size_t> got = sys::Read(fd_, bytes, sizeof bytes);
    if (!got.Ok() || got.value == 0) {
        fd_ = -1; // the terminal is gone: no more keys
        return false;
    }
    rawInput_.insert(rawInput_.end(), bytes, bytes + got.value);
    return true;
}

bool Keyboard::DecodeInput(bool final) {
    if (rawInput_.empty()) return false;
    const DecodedInput in = DecodeKey(rawInput_, final, reportExpected_);
    switch (in.kind) {
    case DecodedInput::Kind::key:
        keys_.push_back(in.code);
        // Both codes are queued together, so the scan code is always what follows its 0.
        if (in.code == KEY_EXTENDED) keys_.push_back(in.scan);
        break;
    case DecodedInput::Kind::cursorReport:
        reportExpected_ = false;
        reportedRow_ = in.row;
        break;
    default: return false;
    }
    rawInput_.erase(rawInput_.begin(),
                    rawInput_.begin() + static_cast<std::ptrdiff_t>(in.consumed));
    return true;
}

std::optional<int> Keyboard::AwaitCursorReport(int milliseconds) {
    if (!terminal_) return std::nullopt;
    reportExpected_ = true;
    reportedRow_.reset();
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    // Keys decoded on the way land in keys_, and the report itself ends the loop by clearing
    // reportExpected_.
    while (reportExpected_) {
        if (DecodeInput(false)) continue;
        const long waited = MillisecondsSince(start);
        if (waited >= milliseconds || fd_ < 0) break;
        FillInput(static_cast<int>(milliseconds - waited));
    }
    // Cleared after a timeout too, so that Shift-F3 counts as a key again.
    reportExpected_ = false;
    return reportedRow_;
}

int Keyboard::ReadKey() {
    if (terminal_) {
        while (keys_.empty() && fd_ >= 0) {
            if (DecodeInput(false)) continue;
            // With nothing buffered the wait has no limit; once a sequence has begun, silence for
            // ESCAPE_WAIT_MS settles it.
            if (rawInput_.empty())
                FillInput(-1);
            else if (!FillInput(ESCAPE_WAIT_MS))
                DecodeInput(true);
        }
    } else {
        if (onScriptedRead) onScriptedRead();
        while (keys_.empty() && DecodeInput(true)) {
        }
    }
    if (keys_.empty()) return KEY_ESCAPE; // no keyboard left
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

bool Keyboard::KeyWaiting() {
    if (!keys_.empty()) return true;
    if (!terminal_) {
        while (keys_.empty() && DecodeInput(true)) {
        }
        return !keys_.empty();
    }
    FillInput(0);
    // A begun sequence is finished or settled here, so this can take longer than the zero-time
    // poll above.
    while (keys_.empty() && !rawInput_.empty()) {
        if (DecodeInput(false)) continue;
        if (!FillInput(ESCAPE_WAIT_MS)) DecodeInput(true);
    }
    return !keys_.empty();
}

bool Keyboard::WaitForKey(int milliseconds) {
    if (terminal_) {
        if (keys_.empty() && rawInput_.empty()) FillInput(milliseconds);
        // A terminal gone has its Escape waiting (see ReadKey): a loop that
        // waits for keys ends instead of asking again and again at once.
        return KeyWaiting() || fd_ < 0;
    }
    if (KeyWaiting()) {
        idlePolls_ = 0;
        return true;
    }
    if (++idlePolls_ < SCRIPT_IDLE_LIMIT) return false;
    keys_.push_back(KEY_ESCAPE);
    return true;
}

void Keyboard::Script(std::initializer_list<int> codes) {
    keys_.insert(keys_.end(), codes.begin(), codes.end());
}

bool Keyboard::TakeScriptedResize() {
    if (terminal_ || keys_.empty() || keys_.front() != KEY_RESIZED) return false;
    keys_.pop_front();
    return true;
}

void Keyboard::ClearScript() {
    rawInput_.clear();
    keys_.clear();
    idlePolls_ = 0;
}

void Keyboard::ScriptBytes(std::string_view bytes) {
    rawInput_.insert(rawInput_.end(), bytes.begin(), bytes.end());
}

} // namespace luma::console
