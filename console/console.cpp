#include "console/console.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include "common/system.h"
#include "console/key_decoder.h"
#include "console/runtime_error.h"

namespace luma::console {
namespace {

// How long the rest of an escape sequence may take to arrive before an
// Escape counts as the key alone.
constexpr int ESCAPE_WAIT_MS = 40;
// How long a cursor position report may take.
constexpr int REPORT_WAIT_MS = 200;

void OnOutOfMemory() {
    TheConsole().RuntimeError(ERROR_OUT_OF_MEMORY);
}

// A return from main ends the run too: the terminal comes back as found.
void RestoreAtExit() {
    TheConsole().Shutdown();
}

void RegisterExitRestore() {
    static bool registered = false;
    if (!registered) std::atexit(RestoreAtExit);
    registered = true;
}

} // namespace

namespace detail {
Console processConsole;
} // namespace detail

void Console::Start() {
    std::set_new_handler(OnOutOfMemory);
    if (terminal_.Open() && StartOnTerminal(terminal_.Fd())) return;
    terminal_.Restore(false);
    mode_ = ConsoleMode::plain;
    interactive_ = false;
    rowKnown_ = true;
    inputFd_ = -1;
    model_ = ScreenModel(25);
    writer_.Bind(STDOUT_FILENO, SinkKind::plain);
    RegisterExitRestore();
}

bool Console::StartOnTerminal(int fd) {
    std::set_new_handler(OnOutOfMemory);
    if (terminal_.Fd() != fd && !terminal_.Adopt(fd)) return false;
    if (!terminal_.EnterRawMode()) return false;
    mode_ = ConsoleMode::terminal;
    interactive_ = true;
    rowKnown_ = false; // asked of the terminal when it first matters
    inputFd_ = fd;
    model_ = ScreenModel(terminal_.Rows());
    writer_.Bind(fd, SinkKind::terminal);
    RegisterExitRestore();
    return true;
}

void Console::StartHeadless(int rows, int startRow, bool interactive) {
    std::set_new_handler(OnOutOfMemory);
    mode_ = ConsoleMode::headless;
    interactive_ = interactive;
    rowKnown_ = true;
    reportExpected_ = false;
    cursorHidden_ = false;
    inputFd_ = -1;
    model_ = ScreenModel(rows);
    if (startRow > 0) model_.MoveTo(0, startRow - 1);
    // The terminal bytes are built as on a terminal but go nowhere, so that
    // tests can read them before a flush.
    writer_.Bind(-1, SinkKind::terminal);
    writer_.DiscardPending();
    rawInput_.clear();
    keys_.clear();
    idlePolls_ = 0;
    exitHook_ = nullptr;
    keyWaitHook_ = nullptr;
    if (file_.IsOpen()) file_.Close();
}

// Runs of glyphs go to the model and the terminal in one step each; a run
// of plain ASCII (the common case) is copied as it is.
void Console::Write(std::string_view cp437) {
    if (file_.IsOpen()) {
        file_.Write(cp437);
        if (file_.Failed()) RuntimeError(ERROR_DISK_WRITE);
        return;
    }
    const auto* p = reinterpret_cast<const std::uint8_t*>(cp437.data());
    const auto* end = p + cp437.size();
    while (p < end) {
        const auto room =
            static_cast<std::size_t>(std::min<std::ptrdiff_t>(model_.ColumnsLeft(), end - p));
        std::size_t n = room;
        if (AllPlainAscii(p, room)) {
            writer_.AsciiGlyphs(p, n, model_.CurrentAttribute());
        } else {
            if (IsScreenControl(*p)) {
                Control(*p++);
                continue;
            }
            n = 1;
            while (n < room && !IsScreenControl(p[n])) ++n;
            writer_.Glyphs(p, n, model_.CurrentAttribute());
        }
        if (model_.PutRun(p, static_cast<int>(n))) writer_.Wrap();
        p += n;
    }
}

void Console::PutRepeated(std::uint8_t ch, int count) {
    // A file, or a control, takes the bytes one at a time.
    if (file_.IsOpen() || IsScreenControl(ch)) {
        for (int i = 0; i < count; ++i) Put(ch);
        return;
    }
    char run[SCREEN_COLUMNS];
    std::memset(run, ch, sizeof run);
    while (count > 0) {
        const int n = std::min(count, SCREEN_COLUMNS);
        Write({run, static_cast<std::size_t>(n)});
        count -= n;
    }
}

int Console::BindToFile(const std::string& path) {
    return file_.Open(path);
}

void Console::CloseFile() {
    if (!file_.IsOpen()) return;
    if (!file_.Close()) RuntimeError(ERROR_DISK_WRITE);
}

void Console::Control(std::uint8_t ch) {
    switch (ch) {
    case 0x0D:
        model_.CarriageReturn();
        writer_.CarriageReturn();
        break;
    case 0x0A:
        model_.LineFeed();
        writer_.LineFeed();
        break;
    case 0x08:
        model_.Backspace();
        writer_.Backspace();
        break;
    default: writer_.Bell(); break;
    }
}

void Console::ClearScreen() {
    model_.Clear();
    writer_.Clear(model_.CurrentAttribute());
    rowKnown_ = true;
}

int Console::CursorRow() {
    ResolveRow();
    return model_.Row() + 1;
}

void Console::MoveCursor(int column, int row) {
    if (row - 1 != model_.Row()) ResolveRow();
    int oldRow = model_.Row();
    model_.MoveTo(column - 1, row - 1);
    if (model_.Row() == oldRow)
        writer_.ColumnTo(model_.Column());
    else
        writer_.MoveTo(model_.Column(), model_.Row());
}

void Console::HideCursor() {
    writer_.CursorVisible(false);
    cursorHidden_ = true;
    terminal_.NoteCursorHidden(true);
}

void Console::ShowCursor() {
    writer_.CursorVisible(true);
    cursorHidden_ = false;
    terminal_.NoteCursorHidden(false);
}

void Console::RestoreStartupAttribute() {
    model_.SetAttribute(START_ATTRIBUTE);
    writer_.ResetColors();
}

void Console::ReadRows(int first, int count, std::span<Cell> out) const {
    model_.ReadRows(first - 1, count, out);
}

void Console::WriteRows(int first, int count, std::span<const Cell> in) {
    ResolveRow();
    model_.WriteRows(first - 1, count, in);
    for (int r = first - 1; r < first - 1 + count && r < model_.Rows(); ++r) {
        if (r < 0) continue;
        writer_.MoveTo(0, r);
        for (int c = 0; c < SCREEN_COLUMNS; ++c) {
            const Cell& cell = model_.At(c, r);
            writer_.Glyph(cell.ch, cell.attr);
        }
    }
    writer_.MoveTo(model_.Column(), model_.Row());
}

// Until the terminal has told where its cursor is, the model stands on its
// last row. The report, asked for the first time a row matters, shows how
// far down the output really got: when the terminal has not reached its
// bottom yet, the model's lines move up to where they really are.
void Console::ResolveRow() {
    if (rowKnown_) return;
    rowKnown_ = true;
    if (mode_ != ConsoleMode::terminal) return;
    writer_.Control("\x1b[6n");
    if (!writer_.Flush()) RuntimeError(ERROR_DISK_WRITE);
    reportExpected_ = true;
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    while (reportExpected_) {
        if (DecodeInput(false)) continue;
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        long waited = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (waited >= REPORT_WAIT_MS) break;
        FillInput(static_cast<int>(REPORT_WAIT_MS - waited));
    }
}

bool Console::FillInput(int timeoutMs) {
    if (inputFd_ < 0) return false;
    pollfd ready{inputFd_, POLLIN, 0};
    int n = ::poll(&ready, 1, timeoutMs);
    if (n <= 0 || (ready.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return false;
    std::uint8_t bytes[256];
    ssize_t got = ::read(inputFd_, bytes, sizeof bytes);
    if (got <= 0) {
        if (got < 0 && errno == EINTR) return false;
        inputFd_ = -1; // the terminal is gone: no more keys
        return false;
    }
    rawInput_.insert(rawInput_.end(), bytes, bytes + got);
    return true;
}

bool Console::DecodeInput(bool final) {
    if (rawInput_.empty()) return false;
    DecodedInput in = DecodeKey(rawInput_, final, reportExpected_);
    switch (in.kind) {
    case DecodedInput::Kind::key:
        keys_.push_back(in.code);
        if (in.code == KEY_EXTENDED) keys_.push_back(in.scan);
        break;
    case DecodedInput::Kind::cursorReport: {
        reportExpected_ = false;
        int realRow = in.row - 1;
        int last = model_.Rows() - 1;
        if (model_.Row() == last && realRow >= 0 && realRow < last) {
            model_.ScrollUp(last - realRow, START_ATTRIBUTE);
            model_.MoveTo(model_.Column(), realRow);
        }
        break;
    }
    default: return false;
    }
    rawInput_.erase(rawInput_.begin(),
                    rawInput_.begin() + static_cast<std::ptrdiff_t>(in.consumed));
    return true;
}

int Console::ReadKey() {
    if (mode_ == ConsoleMode::terminal) {
        ResolveRow();
        Flush();
        while (keys_.empty() && inputFd_ >= 0) {
            if (DecodeInput(false)) continue;
            if (rawInput_.empty())
                FillInput(-1);
            else if (!FillInput(ESCAPE_WAIT_MS))
                DecodeInput(true);
        }
    } else {
        if (keyWaitHook_ && mode_ == ConsoleMode::headless) keyWaitHook_();
        while (keys_.empty() && DecodeInput(true)) {
        }
    }
    if (keys_.empty()) return KEY_ESCAPE; // no keyboard left
    int key = keys_.front();
    keys_.pop_front();
    return key;
}

bool Console::KeyWaiting() {
    if (!keys_.empty()) return true;
    if (mode_ != ConsoleMode::terminal) {
        while (keys_.empty() && DecodeInput(true)) {
        }
        return !keys_.empty();
    }
    ResolveRow();
    FillInput(0);
    while (keys_.empty() && !rawInput_.empty()) {
        if (DecodeInput(false)) continue;
        if (!FillInput(ESCAPE_WAIT_MS)) DecodeInput(true);
    }
    return !keys_.empty();
}

bool Console::WaitForKey(int milliseconds) {
    if (mode_ == ConsoleMode::terminal) {
        ResolveRow();
        Flush();
        if (keys_.empty() && rawInput_.empty()) FillInput(milliseconds);
        return KeyWaiting();
    }
    if (KeyWaiting()) {
        idlePolls_ = 0;
        return true;
    }
    // A headless script that has run dry for this long will never press a
    // key: it counts as Escape, so a waiting loop ends.
    if (++idlePolls_ < HEADLESS_IDLE_LIMIT) return false;
    keys_.push_back(KEY_ESCAPE);
    return true;
}

void Console::ScriptKeys(std::initializer_list<int> codes) {
    keys_.insert(keys_.end(), codes.begin(), codes.end());
}

void Console::ScriptBytes(std::string_view bytes) {
    rawInput_.insert(rawInput_.end(), bytes.begin(), bytes.end());
}

void Console::Flush() {
    if (exiting_) return;
    if (file_.IsOpen() && !file_.Flush()) RuntimeError(ERROR_DISK_WRITE);
    if (!writer_.Flush()) RuntimeError(ERROR_DISK_WRITE);
}

void Console::Shutdown() {
    if (exiting_) return;
    exiting_ = true;
    RestoreTerminal();
}

void Console::RestoreTerminal() {
    if (mode_ == ConsoleMode::terminal) {
        writer_.ResetColors();
        writer_.CursorVisible(true);
        writer_.Flush();
        terminal_.Restore(false);
    } else {
        writer_.Flush();
    }
}

void Console::Exit(int code) {
    if (exiting_) std::_Exit(code);
    if (file_.IsOpen() && !file_.Close()) RuntimeError(ERROR_DISK_WRITE);
    // The restoring sequences go out with the rest, in the same write.
    if (mode_ == ConsoleMode::terminal) {
        writer_.ResetColors();
        writer_.CursorVisible(true);
    }
    if (!writer_.Flush()) RuntimeError(ERROR_DISK_WRITE);
    exiting_ = true;
    terminal_.Restore(false);
    if (exitHook_) exitHook_(code);
    std::exit(code);
}

void Console::RuntimeError(int code) {
    if (exiting_) std::_Exit(code);
    exiting_ = true;
    file_.Close(); // abandoned: nothing more goes to the file
    std::string message = RuntimeErrorMessage(code);
    if (mode_ == ConsoleMode::terminal && !writer_.Failed()) {
        writer_.ResetColors();
        if (model_.Column() != 0) writer_.Control("\r\n");
        writer_.Control(message);
        writer_.Control("\r\n");
        RestoreTerminal();
    } else {
        RestoreTerminal();
        message += '\n';
        sys::WriteAll(STDERR_FILENO, message.data(), message.size());
    }
    if (exitHook_) exitHook_(code);
    std::exit(code);
}

} // namespace luma::console
