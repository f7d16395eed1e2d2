#include "console/console.h"

#include <cstdlib>
#include <unistd.h>

#include "common/cp437.h"
#include "common/system.h"
#include "console/key_decoder.h"
#include "console/runtime_error.h"

namespace luma::console {

void Console::Start() {
    if (!terminal_.Open().Ok() ||
        !StartOnTerminal(terminal_.Fd(), TerminalKindOf(std::getenv("TERM"))).Ok()) {
        StartPlain();
        return;
    }
    // The listing goes to the terminal on standard output, whichever it is;
    // the keys still come from the controlling terminal.
    if (sys::IsTerminal(STDOUT_FILENO) && !SameTerminal(STDOUT_FILENO, terminal_.Fd())) {
        outputFd_ = STDOUT_FILENO;
        const TerminalSize size = SizeOfTerminal(outputFd_);
        screen_.MoveOutput(outputFd_, size.rows, size.columns);
    }
}

void Console::StartPlain() {
    terminal_.Restore(false);
    // No terminal to restore, but Ctrl-C still ends with 255 and a write
    // past the file-size limit still fails instead of ending the run.
    InstallPlainSignalHandlers(InterruptEnd::exit255);
    mode_ = ConsoleMode::plain;
    interactive_ = false;
    ended_ = false;
    keyboard_ = Keyboard();
    screen_.StartPlain(STDOUT_FILENO);
}

sys::Status Console::StartOnTerminal(int fd, TerminalKind kind) {
    if (terminal_.Fd() != fd) {
        if (const sys::Status adopted = terminal_.Adopt(fd); !adopted.Ok()) return adopted;
    }
    if (const sys::Status raw = terminal_.EnterRawMode(kind); !raw.Ok()) return raw;
    mode_ = ConsoleMode::terminal;
    interactive_ = true;
    ended_ = false;
    outputFd_ = fd;
    keyboard_ = Keyboard(fd);
    // Back from Ctrl-Z and fg: the screen as it was, the prompt included.
    keyboard_.onResume = [this] { screen_.Repaint(); };
    const TerminalSize size = terminal_.Size();
    screen_.StartOnTerminal(fd, size.rows, size.columns, keyboard_, kind == TerminalKind::dumb);
    return {};
}

void Console::StartHeadless(int rows, int startRow, bool interactive, int columns) {
    mode_ = ConsoleMode::headless;
    interactive_ = interactive;
    ended_ = false;
    fileFailed_ = false;
    if (keyboard_.OnTerminal())
        keyboard_ = Keyboard();
    else
        keyboard_.ClearScript();
    scriptedSizes_.clear();
    screen_.StartHeadless(rows, startRow, columns);
    (void)file_.Close(); // a new start: what an old file did is forgotten
}

void Console::FollowResize() {
    if (mode_ == ConsoleMode::terminal) {
        const TerminalSize size = SizeOfTerminal(outputFd_);
        screen_.Resize(size.rows, size.columns);
    } else if (!scriptedSizes_.empty()) {
        screen_.Resize(scriptedSizes_.front().rows, scriptedSizes_.front().columns);
        scriptedSizes_.pop_front();
    }
}

void Console::ScriptResize(int rows, int columns) {
    scriptedSizes_.push_back({rows, columns});
    keyboard_.Script({KEY_RESIZED});
}

void Console::PutCharacter(char32_t cp, int cells) {
    // Code page 437's own characters go as its bytes, one cell each.
    if (const std::optional<std::uint8_t> byte = Cp437FromCodePoint(cp);
        byte && *byte >= 0x20 && *byte != 0x7F) {
        Put(*byte);
        return;
    }
    if (file_.IsOpen())
        file_.Put('?');
    else
        screen_.PutCharacter(cp, cells);
}

void Console::PutRepeated(std::uint8_t ch, int count) {
    if (!file_.IsOpen()) {
        screen_.PutRepeated(ch, count);
        return;
    }
    for (int i = 0; i < count; ++i) file_.Put(ch);
}

DosError Console::BindToFile(const std::string& path) {
    // A file bound before keeps its say in Failed.
    (void)CloseFile();
    return file_.Open(path);
}

bool Console::CloseFile() {
    if (!file_.IsOpen()) return !fileFailed_;
    // Failed asks file_ only while it is open, so a failure has to be kept here to outlast the
    // close.
    if (!file_.Close()) fileFailed_ = true;
    return !fileFailed_;
}

int Console::ReadKey() {
    screen_.ResolveRow();
    // The prompt's own way out is set before the prompt goes out: a signal
    // that comes as soon as it is shown still finds it.
    terminal_.NoteKeyWait(true);
    Flush();
    const int key = keyboard_.ReadKey();
    terminal_.NoteKeyWait(false);
    NoteTerminalGone();
    return key;
}

bool Console::KeyWaiting() {
    screen_.ResolveRow();
    return keyboard_.KeyWaiting();
}

bool Console::WaitForKey(int milliseconds) {
    screen_.ResolveRow();
    terminal_.NoteKeyWait(true);
    Flush();
    const bool waiting = keyboard_.WaitForKey(milliseconds);
    terminal_.NoteKeyWait(false);
    NoteTerminalGone();
    return waiting;
}

// A terminal gone takes no more output: the run ends as Escape ends it,
// not with the write errors of a screen nobody sees.
void Console::NoteTerminalGone() {
    if (mode_ == ConsoleMode::terminal && keyboard_.TerminalGone()) screen_.Detach();
}

bool Console::Flush() {
    if (file_.IsOpen()) file_.Flush();
    screen_.Flush();
    return !Failed();
}

RuntimeError Console::End() {
    if (ended_) return Failed() ? RuntimeError::diskWrite : RuntimeError::none;
    CloseFile();
    // The restoring sequences go out with the rest, in the same write.
    if (mode_ == ConsoleMode::terminal) screen_.QueueRestore();
    screen_.Flush();
    ended_ = true;
    terminal_.Restore(false);
    return Failed() ? RuntimeError::diskWrite : RuntimeError::none;
}

void Console::ReportRuntimeError(RuntimeError error) {
    (void)file_.Close(); // abandoned: nothing more goes to the file
    const RuntimeErrorText message(error);
    if (!ended_ && mode_ == ConsoleMode::terminal && !screen_.Failed()) {
        ended_ = true;
        screen_.RestoreStartupAttribute();
        if (screen_.CursorColumn() != 1) screen_.Control("\r\n");
        screen_.Control(message);
        screen_.Control("\r\n");
        screen_.QueueRestore();
        screen_.Flush();
        terminal_.Restore(false);
        return;
    }
    Shutdown();
    WriteRuntimeErrorLine(STDERR_FILENO, error);
}

void Console::Shutdown() {
    if (ended_) return;
    ended_ = true;
    RestoreTerminal();
}

void Console::RestoreTerminal() {
    if (mode_ == ConsoleMode::terminal) screen_.QueueRestore();
    screen_.Flush();
    terminal_.Restore(false);
}

} // namespace luma::console
