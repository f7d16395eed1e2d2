// The lister's screen: the screen model and the terminal writer
// kept in step, with the cursor and the current attribute. Every character
// goes into the model and out to the writer (the terminal, plain standard
// output, or nowhere when headless). A failed write is remembered, never
// acted on here: the run looks at Failed() and ends itself.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "console/cell.h"
#include "console/cp437.h"
#include "console/keyboard.h"
#include "console/screen_model.h"
#include "console/terminal_writer.h"

namespace luma::console {

// The attribute of a run of a text's bytes, and how many they are.
struct ColorRun {
    Attribute attribute;
    std::size_t length;
};

class Screen {
  public:
    Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // A terminal on fd: `rows` rows of `columns` (80 at most are used), its
    // cursor row asked of `reports` (its keyboard) the first time it
    // matters. A dumb one is sent text and CR, LF, BS and BEL only; its
    // cursor row is never asked.
    void StartOnTerminal(int fd, int rows, int columns, Keyboard& reports, bool dumb = false);
    // False on a dumb terminal: no cursor motion, so no review either.
    bool CursorAddressing() const { return writer_.Kind() != SinkKind::dumb; }
    // Plain text on fd: glyphs and line feeds only, 25 rows.
    void StartPlain(int fd);
    // No output at all: `rows` rows of `columns`, the cursor on `startRow`
    // (1-based, 0 for the last row). The terminal bytes are built all the
    // same, for tests to read before a flush.
    void StartHeadless(int rows, int startRow, int columns = SCREEN_COLUMNS);
    // The output goes to another terminal, of `rows` rows and `columns`,
    // than the one the keys come from: its cursor is never asked for (the
    // reply would reach a keyboard nobody reads), the cursor taken to be on
    // its last row.
    void MoveOutput(int fd, int rows, int columns) {
        model_.Renew(rows);
        SetTerminalColumns(columns);
        writer_.Bind(fd, writer_.Kind());
        keyboard_ = nullptr;
        rowKnown_ = true;
    }
    // The terminal is gone: nothing more is written to it, what is buffered
    // is dropped.
    void Detach() {
        writer_.ForgetHangUpFailure();
        writer_.DiscardPending();
        writer_.Bind(-1, SinkKind::none);
        keyboard_ = nullptr;
    }

    int Rows() const { return model_.Rows(); }
    // The columns lines wrap after: the terminal's, at most 80 (at most
    // MAX_ROW_CELLS with UseFullWidth).
    int Columns() const { return model_.Width(); }
    // While set, lines wrap at the terminal's own width, however wide, not
    // at 80 columns: a view whose rows take the whole screen.
    void UseFullWidth(bool full) {
        fullWidth_ = full;
        SetTerminalColumns(terminalColumns_);
    }
    // While set, what a line has beyond the last column is dropped instead
    // of wrapped onto the next row; the next line end writes on as before.
    void CutLines(bool cut) { cutLines_ = cut; }
    bool CuttingLines() const { return cutLines_; }
    // False: no colour sequences reach the terminal (see TerminalWriter).
    void UseColors(bool colors) { writer_.UseColors(colors); }
    void UseColorsEverywhere() { writer_.UseColorsEverywhere(); }
    Attribute CurrentAttribute() const { return model_.CurrentAttribute(); }
    void SetAttribute(Attribute a) { model_.SetAttribute(a); }

    // Code page 437 bytes at the cursor in the current attribute; CR, LF,
    // BEL and BS act as controls, every other byte shows as its glyph.
    void Write(std::string_view cp437) {
        // The common case, a field of plain ASCII that fits on its line, in
        // one step here; anything else goes round the general loop.
        const auto* text = reinterpret_cast<const std::uint8_t*>(cp437.data());
        const std::size_t n = cp437.size();
        if (n != 0 && n <= static_cast<std::size_t>(model_.Width() - model_.Column()) &&
            AllPlainAscii(text, n)) {
            writer_.AsciiGlyphs(text, n, model_.CurrentAttribute());
            model_.PutRun(text, static_cast<int>(n));
            return;
        }
        WriteAny(cp437);
    }
    // A text whose runs of bytes (their lengths adding up to the text's) go
    // each in its attribute: the same as SetAttribute and Write for each run
    // in turn (the last one's attribute stays current). The common case, a
    // row of plain ASCII fields that fits on its line, in one step here.
    void WriteColored(std::string_view cp437, std::span<const ColorRun> runs) {
        const auto* text = reinterpret_cast<const std::uint8_t*>(cp437.data());
        const std::size_t n = cp437.size();
        if (n != 0 && n <= static_cast<std::size_t>(model_.Width() - model_.Column()) &&
            n <= static_cast<std::size_t>(MAX_ROW_CELLS) && AllPlainAscii(text, n)) {
            // Each byte's attribute, filled sixteen at a time (the room
            // past the text takes what the last step adds).
            Attribute attributes[MAX_ROW_CELLS + 16];
            std::size_t at = 0;
            const bool cells = model_.KeepsCells();
            for (const ColorRun& run : runs) {
                writer_.AsciiGlyphs(text + at, run.length, run.attribute);
                if (!cells) {
                    at += run.length;
                    continue;
                }
                std::size_t i = 0;
                do {
                    std::memset(attributes + at + i, run.attribute, 16);
                    i += 16;
                } while (i < run.length);
                at += run.length;
            }
            model_.PutColoredRun(text, attributes, static_cast<int>(n));
            model_.SetAttribute(runs.back().attribute);
            return;
        }
        std::size_t at = 0;
        for (const ColorRun& run : runs) {
            model_.SetAttribute(run.attribute);
            Write(cp437.substr(at, run.length));
            at += run.length;
        }
    }
    // A character that code page 437 may lack, taking `cells` columns (1,
    // or 2 for a wide one), never a control. One that does not fit on the
    // line goes to the next (the column left blank), or is dropped while
    // lines are cut.
    void PutCharacter(char32_t cp, int cells);
    void Put(std::uint8_t ch) {
        if (IsScreenControl(ch)) {
            Control(ch);
            return;
        }
        if (model_.WrapPending()) {
            if (cutLines_) return;
            WrapNow();
        }
        writer_.Glyph(ch, model_.CurrentAttribute());
        model_.Put(ch);
    }
    // count copies of ch (written as runs where it is a glyph).
    void PutRepeated(std::uint8_t ch, int count);

    // The whole screen blank in the current attribute, cursor top left.
    void ClearScreen();
    // 1-based cursor position.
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

    const ScreenModel& Model() const { return model_; }
    // Rows [first, first + count), 1-based, as count * Model().RowLength()
    // cells (a narrow screen's rows blank beyond its width).
    void ReadRows(int first, int count, std::span<Cell> out) const;
    // Writes rows back, on the model and the terminal alike; the cursor and
    // the current attribute stay as they were.
    void WriteRows(int first, int count, std::span<const Cell> in);

    // The terminal's window now has `rows` rows of `columns`: the model
    // follows, the cursor's row asked of the terminal (or kept, as far as it
    // fits).
    void Resize(int rows, int columns = SCREEN_COLUMNS);
    // Draws every row of the model again, the colours and the cursor
    // included (the terminal was used by others meanwhile: a stopped job).
    void Repaint();
    // The screen model learns the terminal's real cursor row from a cursor
    // position report the first time it matters.
    void ResolveRow();
    // Writes out what is buffered; false once a write has failed.
    bool Flush() { return writer_.Flush(); }
    bool Failed() const { return writer_.Failed(); }
    // The sequences that give the terminal back its colours and its cursor,
    // and the row under the output its own background.
    void QueueRestore();
    // Raw bytes for the terminal only (a run-time error report).
    void Control(std::string_view bytes) { writer_.Control(bytes); }

    // The rows that lines took beyond their first (wraps after column 80)
    // since the last call.
    int TakeWrappedRows() { return std::exchange(wrappedRows_, 0); }

    // The terminal bytes not yet written (tests of the writer).
    std::string_view PendingTerminalBytes() const { return writer_.Pending(); }

  private:
    void WriteAny(std::string_view cp437);
    void Control(std::uint8_t ch);
    // Nothing but blanks from the cursor to the end of its row.
    bool RowBlankFromCursor() const;
    // The wrap after column 80, done when the next character comes; the
    // row entered is blank in the current attribute, as after a scroll.
    void WrapNow();
    // The terminal is `columns` wide: the model's width and row length
    // follow, as UseFullWidth has them.
    void SetTerminalColumns(int columns);

    ScreenModel model_;
    TerminalWriter writer_;
    Keyboard* keyboard_ = nullptr; // the terminal's, for cursor reports
    bool rowKnown_ = true;
    bool cursorHidden_ = false;
    bool cutLines_ = false;
    bool fullWidth_ = false;
    int terminalColumns_ = SCREEN_COLUMNS;
    int wrappedRows_ = 0;
};

} // namespace luma::console
