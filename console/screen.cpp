#include "console/screen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "console/terminal.h"

namespace luma::console {
namespace {
// How long a cursor position report may take.
constexpr int REPORT_WAIT_MS = 200;
} // namespace

void Screen::SetTerminalColumns(int columns) {
    terminalColumns_ = std::max(columns, 1);
    if (fullWidth_) model_.SetRowLength(terminalColumns_);
    model_.SetWidth(fullWidth_ ? terminalColumns_ : std::min(terminalColumns_, SCREEN_COLUMNS));
}

void Screen::StartOnTerminal(int fd, int rows, int columns, Keyboard& reports, bool dumb) {
    model_.Renew(rows);
    fullWidth_ = false;
    SetTerminalColumns(columns);
    cutLines_ = false;
    writer_.Bind(fd, dumb ? SinkKind::dumb : SinkKind::terminal);
    keyboard_ = &reports;
    rowKnown_ = dumb; // otherwise asked of the terminal when it first matters
    cursorHidden_ = false;
}

void Screen::StartPlain(int fd) {
    model_.Renew(25);
    // Plain text is never read back from the screen: no cells are kept.
    model_.KeepCells(false);
    fullWidth_ = false;
    terminalColumns_ = SCREEN_COLUMNS;
    cutLines_ = false;
    writer_.Bind(fd, SinkKind::plain);
    keyboard_ = nullptr;
    rowKnown_ = true;
    cursorHidden_ = false;
}

void Screen::StartHeadless(int rows, int startRow, int columns) {
    model_.Renew(rows);
    fullWidth_ = false;
    SetTerminalColumns(columns);
    cutLines_ = false;
    if (startRow > 0) model_.MoveTo(0, startRow - 1);
    writer_.Bind(-1, SinkKind::terminal);
    writer_.DiscardPending();
    keyboard_ = nullptr;
    rowKnown_ = true;
    cursorHidden_ = false;
}

// Runs of glyphs go to the model and the terminal in one step each; a run
// of plain ASCII is copied as it is.
void Screen::WriteAny(std::string_view cp437) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(cp437.data());
    const auto* end = p + cp437.size();
    while (p < end) {
        if (IsScreenControl(*p)) {
            Control(*p++);
            continue;
        }
        // A line as wide as the screen wraps only when something follows on
        // it; a line being cut drops the rest up to its line end.
        if (model_.WrapPending()) {
            if (cutLines_) {
                while (p < end && !IsScreenControl(*p)) ++p;
                continue;
            }
            WrapNow();
        }
        const auto room =
            static_cast<std::size_t>(std::min<std::ptrdiff_t>(model_.ColumnsLeft(), end - p));
        std::size_t n = room;
        if (AllPlainAscii(p, room)) {
            writer_.AsciiGlyphs(p, n, model_.CurrentAttribute());
        } else {
            n = 1;
            while (n < room && !IsScreenControl(p[n])) ++n;
            writer_.Glyphs(p, n, model_.CurrentAttribute());
        }
        model_.PutRun(p, static_cast<int>(n));
        p += n;
    }
}

void Screen::PutCharacter(char32_t cp, int cells) {
    cells = cells == 2 && model_.Width() >= 2 ? 2 : 1;
    const bool fits = !model_.WrapPending() && model_.ColumnsLeft() >= cells;
    if (!fits) {
        if (cutLines_) return;
        // A wide character at the last column: that column stays blank (the
        // terminal's row was erased as it was entered; plain text gets
        // nothing that the name does not hold).
        if (!model_.WrapPending()) model_.Put(' ');
        WrapNow();
    }
    writer_.Character(cp, model_.CurrentAttribute());
    model_.PutCharacter(cp, cells);
}

void Screen::PutRepeated(std::uint8_t ch, int count) {
    if (IsScreenControl(ch)) {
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

void Screen::WrapNow() {
    ++wrappedRows_;
    model_.WrapIfPending();
    model_.EraseToEndOfRow();
    writer_.Wrap(model_.CurrentAttribute());
}

// Every row the output reaches is painted whole, in the model as on the
// terminal, whatever the terminal's own background: the part of a row that
// a line does not write takes the attribute in force at its line end, and
// a row entered by a line feed starts blank in the attribute then in force,
// as a row that scrolled in on the PC screen.
void Screen::Control(std::uint8_t ch) {
    switch (ch) {
    case 0x0D:
        if (!model_.WrapPending()) {
            model_.EraseToEndOfRow();
            writer_.EraseToEndOfRow(model_.CurrentAttribute());
        }
        model_.CarriageReturn();
        writer_.CarriageReturn();
        break;
    case 0x0A:
        // A row that scrolled in is blank already.
        if (!model_.LineFeed()) model_.EraseToEndOfRow();
        writer_.LineFeed(model_.CurrentAttribute());
        break;
    case 0x08:
        model_.Backspace();
        writer_.Backspace();
        break;
    default: writer_.Bell(); break;
    }
}

void Screen::ClearScreen() {
    model_.Clear();
    writer_.Clear(model_.CurrentAttribute());
    rowKnown_ = true;
}

int Screen::CursorRow() {
    ResolveRow();
    return model_.Row() + 1;
}

void Screen::MoveCursor(int column, int row) {
    if (row - 1 != model_.Row()) ResolveRow();
    const int oldRow = model_.Row();
    model_.MoveTo(column - 1, row - 1);
    if (model_.Row() == oldRow)
        writer_.ColumnTo(model_.Column());
    else
        writer_.MoveTo(model_.Column(), model_.Row());
}

void Screen::HideCursor() {
    writer_.CursorVisible(false);
    cursorHidden_ = true;
    if (CursorAddressing()) TerminalSession::NoteCursorHidden(true);
}

void Screen::ShowCursor() {
    writer_.CursorVisible(true);
    cursorHidden_ = false;
    if (CursorAddressing()) TerminalSession::NoteCursorHidden(false);
}

void Screen::RestoreStartupAttribute() {
    model_.SetAttribute(START_ATTRIBUTE);
    writer_.ResetColors();
}

void Screen::ReadRows(int first, int count, std::span<Cell> out) const {
    model_.ReadRows(first - 1, count, out);
}

void Screen::WriteRows(int first, int count, std::span<const Cell> in) {
    ResolveRow();
    model_.WriteRows(first - 1, count, in);
    if (!CursorAddressing()) return;
    for (int r = first - 1; r < first - 1 + count && r < model_.Rows(); ++r) {
        if (r < 0) continue;
        writer_.MoveTo(0, r);
        // A window made narrower reflowed its rows onto wrapped ones; the
        // erase tells the terminal that this row no longer goes on below.
        if (model_.Width() < SCREEN_COLUMNS) writer_.Control("\x1b[K");
        // Only what the terminal shows: a narrow one would wrap the rest.
        for (int c = 0; c < model_.Width(); ++c) writer_.CellGlyph(model_.At(c, r));
    }
    writer_.MoveTo(model_.Column(), model_.Row());
}

// Until the terminal has told where its cursor is, the model stands on its
// last row. The report, asked for the first time a row matters, shows how
// far down the output really got: when the terminal has not reached its
// bottom yet, the model's lines move up to where they really are.
void Screen::ResolveRow() {
    if (rowKnown_) return;
    rowKnown_ = true;
    if (keyboard_ == nullptr) return;
    writer_.Control("\x1b[6n");
    if (!writer_.Flush()) return;
    const std::optional<int> reported = keyboard_->AwaitCursorReport(REPORT_WAIT_MS);
    if (!reported) return;
    const int realRow = *reported - 1;
    const int last = model_.Rows() - 1;
    if (model_.Row() == last && realRow >= 0 && realRow < last) {
        model_.ScrollUp(last - realRow, START_ATTRIBUTE);
        model_.MoveTo(model_.Column(), realRow);
    }
}

void Screen::Resize(int rows, int columns) {
    int cursorRow = std::min(model_.Row(), rows - 1);
    if (keyboard_ != nullptr && CursorAddressing()) {
        // The terminal keeps the cursor's row in view, at a place of its
        // own choosing: it says where.
        writer_.Control("\x1b[6n");
        if (writer_.Flush()) {
            if (const std::optional<int> reported = keyboard_->AwaitCursorReport(REPORT_WAIT_MS))
                cursorRow = *reported - 1;
        }
    }
    model_.Resize(rows, cursorRow);
    SetTerminalColumns(columns);
    rowKnown_ = true;
}

void Screen::Repaint() {
    // A dumb terminal's text stays where it scrolled to; it cannot be drawn
    // again in place.
    if (!CursorAddressing()) return;
    std::vector<Cell> cells(static_cast<std::size_t>(model_.Rows()) *
                            static_cast<std::size_t>(model_.RowLength()));
    model_.ReadRows(0, model_.Rows(), cells);
    writer_.ForgetColors();
    WriteRows(1, model_.Rows(), cells);
    writer_.CursorVisible(!cursorHidden_);
    writer_.Flush();
}

void Screen::QueueRestore() {
    writer_.ResetColors();
    // The row the shell's prompt comes to, blank so far in the listing's
    // colours, is erased again in the terminal's own: a light terminal
    // keeps its background under the listing.
    if (model_.Column() == 0 && RowBlankFromCursor()) writer_.Control("\x1b[K");
    writer_.CursorVisible(true);
}

bool Screen::RowBlankFromCursor() const {
    for (int c = model_.Column(); c < model_.Width(); ++c) {
        const Cell& cell = model_.At(c, model_.Row());
        if (!cell.IsCp437() || cell.ch != ' ') return false;
    }
    return true;
}

} // namespace luma::console
