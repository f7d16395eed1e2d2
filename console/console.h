// The lister's console: where its output goes (the terminal's screen, plain
// standard output, or the redirect file once bound), the screen behind it
// and the keyboard, over the controlling terminal, plain standard output, or
// nothing at all (headless, for tests). A failed write ends nothing: it is
// remembered (Failed), and the run decides how it ends. Only a signal ends
// the process from here: once the console has started, Ctrl-C gives the
// terminal back and exits with 255, and any other signal whose default ends
// a process gives it back and ends the process by that signal (see
// terminal_guard.h).
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "common/system.h"
#include "console/cell.h"
#include "console/file_channel.h"
#include "console/keyboard.h"
#include "console/runtime_error.h"
#include "console/screen.h"
#include "console/screen_model.h"
#include "console/terminal.h"

namespace luma::console {

enum class ConsoleMode {
    headless, // screen model only, scripted keys
    terminal, // the controlling terminal
    plain,    // no terminal: plain text on standard output, no keyboard
};

class Console {
  public:
    // Headless, 25 rows, until started otherwise.
    Console() { StartHeadless(); }
    ~Console() { Shutdown(); }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // On the controlling terminal when there is one, otherwise on standard
    // output as plain text. The current attribute is 0x07.
    void Start();
    // Plain text on standard output (a pipe, a file): no prompts, no review,
    // no colours.
    void StartPlain();
    // False: no colour sequences are written (NO_COLOR); cells, layout and
    // prompts stay as they are.
    void UseColors(bool colors) { screen_.UseColors(colors); }
    // Colours into a pipe, a file or a dumb terminal as well (--color=always).
    void UseColorsEverywhere() { screen_.UseColorsEverywhere(); }
    // On an open terminal descriptor (tests drive a pseudo-terminal). The
    // failed call's error when it cannot be (ENOTTY: not a terminal).
    sys::Status StartOnTerminal(int fd, TerminalKind kind = TerminalKind::addressable);
    // No terminal: `rows` rows of `columns`, the cursor on `startRow`
    // (1-based, 0 for the last row), keys from the script. `interactive`
    // says whether the lister may prompt and review.
    void StartHeadless(int rows = 25, int startRow = 0, bool interactive = true,
                       int columns = SCREEN_COLUMNS);

    ConsoleMode Mode() const { return mode_; }
    // True when prompts and review mode are possible (a terminal, or a
    // headless console started interactive).
    bool Interactive() const { return interactive_; }
    // False on a dumb terminal: paging prompts still, review mode never.
    bool CursorAddressing() const { return screen_.CursorAddressing(); }
    int Rows() const { return screen_.Rows(); }
    // The screen's columns: the terminal's, at most 80 (the terminal's with
    // UseFullWidth); 80 for plain output.
    int Columns() const { return screen_.Columns(); }
    // While set, the screen drops what a line has beyond its last column
    // instead of wrapping it (see Screen::CutLines); a file gets it whole.
    void CutLines(bool cut) { screen_.CutLines(cut); }
    bool CuttingLines() const { return screen_.CuttingLines(); }

    // --- the output ------------------------------------------------------
    Attribute CurrentAttribute() const { return screen_.CurrentAttribute(); }
    void SetAttribute(Attribute a) { screen_.SetAttribute(a); }
    // Code page 437 bytes to the screen, or to the file while one is bound.
    void Write(std::string_view cp437) {
        if (file_.IsOpen())
            file_.Write(cp437);
        else
            screen_.Write(cp437);
    }
    // A text whose runs of bytes go each in its attribute: the same as
    // SetAttribute and Write for each run in turn (see Screen::WriteColored).
    void WriteColored(std::string_view cp437, std::span<const ColorRun> runs) {
        if (!file_.IsOpen()) {
            screen_.WriteColored(cp437, runs);
            return;
        }
        file_.Write(cp437);
        if (!runs.empty()) screen_.SetAttribute(runs.back().attribute);
    }
    void Put(std::uint8_t ch) {
        if (file_.IsOpen())
            file_.Put(ch);
        else
            screen_.Put(ch);
    }
    // A character that code page 437 may lack (never a control), taking
    // `cells` columns on the screen (2 for a wide one); the file gets its
    // code page 437 byte, or "?" when the code page has none.
    void PutCharacter(char32_t cp, int cells);
    // While set, lines on the screen wrap at the terminal's own width, not
    // at 80 columns (see Screen::UseFullWidth).
    void UseFullWidth(bool full) { screen_.UseFullWidth(full); }
    void PutRepeated(std::uint8_t ch, int count);
    // Carriage return and line feed.
    void LineEnd() {
        if (file_.IsOpen()) {
            file_.LineEnd();
            return;
        }
        screen_.Put(0x0D);
        screen_.Put(0x0A);
    }

    // Binds the output to a text file, appended to or created (see
    // FileChannel::Open). Returns none, or the DOS error of the failed open.
    DosError BindToFile(const std::string& path);
    bool BoundToFile() const { return file_.IsOpen(); }
    // Closes the file and binds the output to the screen again; false when
    // a write to the file or its close failed.
    bool CloseFile();
    // True once any write of the output failed (run-time error 101).
    bool Failed() const {
        return fileFailed_ || (file_.IsOpen() && file_.Failed()) || screen_.Failed();
    }

    // The screen rows that lines took beyond their first since the last
    // call: a line wider than the screen is as many lines as it has rows.
    int TakeWrappedRows() { return file_.IsOpen() ? 0 : screen_.TakeWrappedRows(); }

    // --- the screen ------------------------------------------------------
    Screen& TheScreen() { return screen_; }
    void ClearScreen() { screen_.ClearScreen(); }
    int CursorRow() { return screen_.CursorRow(); }
    int CursorColumn() const { return screen_.CursorColumn(); }
    void MoveCursor(int column, int row) { screen_.MoveCursor(column, row); }
    void HideCursor() { screen_.HideCursor(); }
    void ShowCursor() { screen_.ShowCursor(); }
    bool CursorHidden() const { return screen_.CursorHidden(); }
    void RestoreStartupAttribute() { screen_.RestoreStartupAttribute(); }
    static constexpr Attribute StartupAttribute() { return START_ATTRIBUTE; }
    const ScreenModel& Model() const { return screen_.Model(); }
    void ReadRows(int first, int count, std::span<Cell> out) const {
        screen_.ReadRows(first, count, out);
    }
    void WriteRows(int first, int count, std::span<const Cell> in) {
        screen_.WriteRows(first, count, in);
    }

    // True once after the terminal's window changed its size; a headless
    // console's comes where the script has it (see ScriptResize).
    bool TakeResized() {
        if (mode_ == ConsoleMode::terminal) return TerminalGuard::TakeResized();
        return keyboard_.TakeScriptedResize();
    }
    // The screen follows the window's new size (after TakeResized): its
    // rows, and where the cursor now is.
    void FollowResize();
    // Headless: after the keys scripted so far, the window changes to `rows`
    // rows of `columns`.
    void ScriptResize(int rows, int columns = SCREEN_COLUMNS);

    // --- the keyboard (output flushed before every wait) -----------------
    Keyboard& Keys() { return keyboard_; }
    int ReadKey();
    bool KeyWaiting();
    bool WaitForKey(int milliseconds);
    void ScriptKeys(std::initializer_list<int> codes) { keyboard_.Script(codes); }
    void ScriptBytes(std::string_view bytes) { keyboard_.ScriptBytes(bytes); }

    // --- the end ---------------------------------------------------------
    // Writes out what is buffered; false once a write has failed.
    bool Flush();
    // The end of a run: the file closed, output written out, the terminal
    // restored (mode, cursor, colours). Returns none, or diskWrite when a write
    // failed.
    RuntimeError End();
    // "Runtime error N: reason" on the terminal (on standard error without
    // one, or once the run has ended), the terminal restored. Nothing more is
    // written to the output.
    void ReportRuntimeError(RuntimeError error);
    // Output written out as far as it goes, the terminal restored; safe to
    // call more than once.
    void Shutdown();

    // The terminal bytes not yet written (tests of the writer).
    std::string_view PendingTerminalBytes() const { return screen_.PendingTerminalBytes(); }

  private:
    void RestoreTerminal();
    void NoteTerminalGone();

    ConsoleMode mode_ = ConsoleMode::headless;
    bool interactive_ = true;
    std::deque<TerminalSize> scriptedSizes_; // a headless console's sizes after its resizes
    int outputFd_ = -1;                      // the terminal the output goes to
    bool ended_ = false;
    bool fileFailed_ = false; // a bound file failed before it was closed
    TerminalSession terminal_;
    Keyboard keyboard_;
    Screen screen_;
    FileChannel file_;
};

} // namespace luma::console
