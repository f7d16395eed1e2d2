// The lister's console: one output channel (the screen, or a text file when
// rebound), one current text attribute, the 80-column screen model, the
// cursor and the DOS-style keyboard, over the controlling terminal, plain
// standard output, or nothing at all (headless, for tests).
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/cell.h"
#include "console/file_channel.h"
#include "console/runtime_error.h"
#include "console/screen_model.h"
#include "console/terminal.h"
#include "console/terminal_writer.h"

namespace luma::console {

enum class ConsoleMode {
    headless, // screen model only, scripted keys
    terminal, // the controlling terminal
    plain,    // no terminal: plain text on standard output, no keyboard
};

class Console {
  public:
    Console() = default;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Start-up: on the controlling terminal when there is one, otherwise on
    // standard output as plain text. The current attribute is 0x07.
    void Start();
    // On an open terminal descriptor (tests drive a pseudo-terminal). False
    // when it is not a terminal.
    bool StartOnTerminal(int fd);
    // No terminal: `rows` rows, the cursor on `startRow` (1-based, 0 for the
    // last row). Keys come from ScriptKeys/ScriptBytes. `interactive` says
    // whether the lister may prompt and review.
    void StartHeadless(int rows = 25, int startRow = 0, bool interactive = true);

    ConsoleMode Mode() const { return mode_; }
    // True when prompts and review mode are possible (a terminal, or a
    // headless console started interactive).
    bool Interactive() const { return interactive_; }
    // Text rows of the screen.
    int Rows() const { return model_.Rows(); }

    // --- the output channel -------------------------------------------
    Attribute CurrentAttribute() const { return model_.CurrentAttribute(); }
    void SetAttribute(Attribute a) { model_.SetAttribute(a); }
    // Code page 437 bytes at the cursor in the current attribute; CR, LF,
    // BEL and BS act as controls, every other byte shows as its glyph. Goes
    // to the file instead while the channel is bound to one.
    void Write(std::string_view cp437);
    void Put(std::uint8_t ch) {
        if (file_.IsOpen()) {
            file_.Put(ch);
            if (file_.Failed()) RuntimeError(ERROR_DISK_WRITE);
            return;
        }
        if (IsScreenControl(ch)) {
            Control(ch);
            return;
        }
        writer_.Glyph(ch, model_.CurrentAttribute());
        if (model_.Put(ch)) writer_.Wrap();
    }
    // count copies of ch (written as runs where it is a glyph).
    void PutRepeated(std::uint8_t ch, int count);
    // Carriage return and line feed.
    void LineEnd() {
        Put(0x0D);
        Put(0x0A);
    }

    // Rebinds the channel to a text file, appended to or created (see
    // FileChannel::Open). Returns 0, or the run-time error number (3, 4, 5)
    // for the caller to end with.
    int BindToFile(const std::string& path);
    bool BoundToFile() const { return file_.IsOpen(); }
    // Closes the file and binds the channel to the screen again; a failed
    // last write ends the run with run-time error 101.
    void CloseFile();

    // --- the screen ------------------------------------------------------
    // The whole screen blank in the current attribute, cursor top left.
    void ClearScreen();
    // 1-based cursor position on the screen.
    int CursorRow();
    int CursorColumn() const { return model_.Column() + 1; }
    // 1-based; clamped to the screen.
    void MoveCursor(int column, int row);
    void HideCursor();
    void ShowCursor();
    bool CursorHidden() const { return cursorHidden_; }
    // The start-up attribute becomes current again; on a terminal its own
    // default colours come back.
    void RestoreStartupAttribute();
    static constexpr Attribute StartupAttribute() { return START_ATTRIBUTE; }

    const ScreenModel& Model() const { return model_; }
    // Rows [first, first + count), 1-based, as count * 80 cells.
    void ReadRows(int first, int count, std::span<Cell> out) const;
    // Writes rows back, on the model and the terminal alike; the cursor and
    // the current attribute stay as they were.
    void WriteRows(int first, int count, std::span<const Cell> in);

    // --- the keyboard ----------------------------------------------------
    // Waits for a key (output flushed first). An extended key comes as 0,
    // then its scan code on the next call. Without a keyboard (plain mode,
    // or a headless script run dry) it returns Escape.
    int ReadKey();
    // True when a key can be read without waiting.
    bool KeyWaiting();
    // Waits up to `milliseconds` for a key (output flushed first); true when
    // one is waiting. Headless it never waits, and after a long run of polls
    // on an empty script it delivers Escape.
    bool WaitForKey(int milliseconds);
    // Headless keys: DOS codes as ReadKey delivers them (0 before a scan
    // code), or raw terminal bytes run through the key decoder.
    void ScriptKeys(std::initializer_list<int> codes);
    void ScriptBytes(std::string_view bytes);
    // Headless tests: called each time ReadKey is asked for a key, while the
    // screen shows what the user would see during the wait.
    using KeyWaitHook = void (*)();
    void SetKeyWaitHook(KeyWaitHook hook) { keyWaitHook_ = hook; }

    // --- the end -----------------------------------------------------------
    // Writes out what is buffered; a failed write is run-time error 101.
    void Flush();
    // Flushes, restores the terminal (mode, cursor, colours) and exits.
    [[noreturn]] void Exit(int code);
    // "Runtime error N: reason" on the terminal (standard error without
    // one), the terminal restored, exit code N. Nothing more is written to
    // the output channel.
    [[noreturn]] void RuntimeError(int code);
    // The end without exiting (a return from main): output written out as
    // far as it goes, the terminal restored.
    void Shutdown();
    // Headless tests: called with the exit code just before the process
    // exits (for instance to print the screen for a death test).
    using ExitHook = void (*)(int code);
    void SetExitHook(ExitHook hook) { exitHook_ = hook; }

    // The terminal bytes not yet written (tests of the writer).
    std::string_view PendingTerminalBytes() const { return writer_.Pending(); }

  private:
    void Control(std::uint8_t ch);
    // The screen model learns the terminal's real cursor row from a cursor
    // position report the first time it matters.
    void ResolveRow();
    bool FillInput(int timeoutMs);
    bool DecodeInput(bool final);
    void RestoreTerminal();

    ConsoleMode mode_ = ConsoleMode::headless;
    bool interactive_ = true;
    bool rowKnown_ = true;
    bool reportExpected_ = false;
    bool cursorHidden_ = false;
    bool exiting_ = false;
    int inputFd_ = -1;
    ScreenModel model_;
    TerminalWriter writer_;
    TerminalSession terminal_;
    FileChannel file_;
    std::vector<std::uint8_t> rawInput_;
    std::deque<int> keys_;
    ExitHook exitHook_ = nullptr;
    KeyWaitHook keyWaitHook_ = nullptr;
    static constexpr int HEADLESS_IDLE_LIMIT = 100000;
    int idlePolls_ = 0;
};

namespace detail {
// Constructed before main; no static initializer uses it.
extern Console processConsole;
} // namespace detail

// The process's one console.
inline Console& TheConsole() {
    return detail::processConsole;
}

} // namespace luma::console
