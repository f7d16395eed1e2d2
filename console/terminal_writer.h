// The terminal writer: turns screen operations into the bytes a terminal
// needs (code page 437 glyphs as UTF-8, colour only where the attribute
// changes, cursor motion), collected in one buffer and written with as few
// write() calls as possible.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "common/small_copy.h"
#include "common/system.h"
#include "common/utf8.h"
#include "console/cell.h"
#include "console/cp437.h"
#include "console/sgr.h"

namespace luma::console {

enum class SinkKind {
    none,     // nothing is kept (headless)
    terminal, // glyphs, colours and cursor motion
    plain,    // glyphs and line feeds only: plain text for standard output
    dumb,     // a terminal without escape sequences (TERM=dumb): glyphs and
              // the control bytes CR, LF, BS and BEL only
};

class TerminalWriter {
  public:
    TerminalWriter() : data_(new char[INITIAL_CAPACITY]), capacity_(INITIAL_CAPACITY) {}
    TerminalWriter(const TerminalWriter&) = delete;
    TerminalWriter& operator=(const TerminalWriter&) = delete;

    // Where the bytes go. fd -1 keeps them in the buffer (tests read
    // Pending()).
    void Bind(int fd, SinkKind kind) {
        fd_ = fd;
        kind_ = kind;
        emitted_ = UNKNOWN;
        NoteColorSequences();
    }
    SinkKind Kind() const { return kind_; }
    // Without colours (NO_COLOR) no colour sequence is ever written; the
    // glyphs, cursor motion and erasing stay.
    void UseColors(bool colors) {
        colors_ = colors;
        emitted_ = UNKNOWN;
        NoteColorSequences();
    }
    // Colours in plain text and on a dumb terminal too (--color=always): the
    // colour sequences, and no other escape sequence, go with the glyphs,
    // each line ending in the terminal's own colours.
    void UseColorsEverywhere() {
        everywhere_ = true;
        UseColors(true);
    }

    // One glyph in attribute a.
    void Glyph(std::uint8_t ch, Attribute a) {
        if (kind_ == SinkKind::none) return;
        Reserve(SGR_MAX + sizeof(Utf8Glyph));
        if (sgr_ && a != emitted_) AppendSgrFor(a);
        AppendGlyph(ch);
    }
    // A character that code page 437 may lack, in attribute a.
    void Character(char32_t cp, Attribute a) {
        if (kind_ == SinkKind::none) return;
        Reserve(SGR_MAX + 4);
        if (sgr_ && a != emitted_) AppendSgrFor(a);
        size_ += EncodeUtf8(cp, data_.get() + size_);
    }
    // What a screen cell shows: its glyph, its character, or nothing for the
    // right half of a wide character (the terminal moved on two columns).
    void CellGlyph(const Cell& cell) {
        if (cell.IsCp437())
            Glyph(cell.ch, cell.attr);
        else if (!cell.IsRightHalf())
            Character(cell.CodePoint(), cell.attr);
    }
    // A run of glyphs in one attribute (no controls among them).
    void Glyphs(const std::uint8_t* text, std::size_t n, Attribute a) {
        if (kind_ == SinkKind::none || n == 0) return;
        Reserve(SGR_MAX + n * sizeof(Utf8Glyph));
        if (sgr_ && a != emitted_) AppendSgrFor(a);
        // Each glyph's four bytes are copied whole; only its length counts.
        char* out = data_.get() + size_;
        for (std::size_t i = 0; i < n; ++i) {
            const Utf8Glyph& g = CP437_GLYPHS[text[i]];
            std::memcpy(out, &g, sizeof g);
            out += g.length;
        }
        size_ = static_cast<std::size_t>(out - data_.get());
    }
    // A run of printable ASCII in one attribute: each byte is its own glyph.
    void AsciiGlyphs(const std::uint8_t* text, std::size_t n, Attribute a) {
        if (kind_ == SinkKind::none || n == 0) return;
        Reserve(SGR_MAX + n);
        if (sgr_ && a != emitted_) AppendSgrFor(a);
        CopySmall(data_.get() + size_, text, n);
        size_ += n;
    }
    // The screen model wrapped the cursor to the next line after column 80:
    // the terminal is told explicitly, whatever its width or its own wrap.
    void Wrap(Attribute a) {
        if (kind_ == SinkKind::dumb) Append("\r\n");
        if (kind_ != SinkKind::terminal) return;
        InBackgroundOf(a);
        Append("\r\n\x1b[K");
    }
    void CarriageReturn() { Motion("\r"); }
    // Down one row. On a terminal the row entered, scrolled in or not, is
    // blank from the cursor on in attribute a, as the screen model has it.
    void LineFeed(Attribute a) {
        if (kind_ == SinkKind::plain || kind_ == SinkKind::dumb) {
            if (sgr_ && emitted_ != UNKNOWN) EndLineColors();
            Append("\n");
            return;
        }
        if (kind_ != SinkKind::terminal) return;
        InBackgroundOf(a);
        Append("\n\x1b[K");
        // Each row's first colour is whole: a terminal handed back while
        // these bytes were on their way (Ctrl-Z) has had its colours reset,
        // and so shows wrong colours for one row at most.
        emitted_ = UNKNOWN;
    }
    // Erases from the cursor to the end of the row in attribute a.
    void EraseToEndOfRow(Attribute a) {
        if (kind_ != SinkKind::terminal) return;
        InBackgroundOf(a);
        Append("\x1b[K");
    }
    void Backspace() { Motion("\b"); }
    void Bell() { Motion("\a"); }
    // 0-based column on the current row.
    void ColumnTo(int column);
    // 0-based position.
    void MoveTo(int column, int row);
    // Clears the screen in attribute a and homes the cursor.
    void Clear(Attribute a);
    void CursorVisible(bool visible) { Motion(visible ? "\x1b[?25h" : "\x1b[?25l"); }
    // The terminal's own default colours (the end of the run).
    void ResetColors();
    // The terminal's colours are no longer known (it was reset meanwhile):
    // the next glyph sets its colour again.
    void ForgetColors() { emitted_ = UNKNOWN; }
    // Raw control bytes for the terminal only (requests, restoration); a
    // dumb terminal gets those without an escape sequence.
    void Control(std::string_view bytes) { Motion(bytes); }

    // Writes out the buffer. False once a write has failed: the writer keeps
    // its first failure (Failure), drops the buffer and writes nothing more,
    // and the run asks at its end.
    bool Flush();
    // True once a flush has failed.
    bool Failed() const { return !failure_.Ok(); }
    // The first failed write, or success.
    sys::Status Failure() const { return failure_; }
    // The terminal hung up: a write that failed with EIO on it (a repaint
    // after the continue that a hang-up brings, say) is no failure of the
    // output, which nobody sees any more.
    void ForgetHangUpFailure() {
        if (failure_.error == EIO) failure_ = {};
    }
    std::string_view Pending() const { return {data_.get(), size_}; }
    void DiscardPending() { size_ = 0; }

  private:
    // The buffer grows to this size before it is written out.
    static constexpr std::size_t FLUSH_THRESHOLD = 1 << 20;
    // Room for what comes before a listing; the first growth goes straight
    // to FLUSH_THRESHOLD, so that the listing's buffer is taken only once
    // the directory has been read (it then reuses the memory the reading
    // freed instead of faulting in fresh pages) and is never copied again.
    static constexpr std::size_t INITIAL_CAPACITY = 4 * 1024;
    static constexpr int UNKNOWN = -1;

    void Motion(std::string_view bytes) {
        if (kind_ == SinkKind::terminal ||
            (kind_ == SinkKind::dumb && bytes.find('\x1b') == std::string_view::npos))
            Append(bytes);
    }
    void Append(std::string_view bytes) {
        Reserve(bytes.size());
        std::memcpy(data_.get() + size_, bytes.data(), bytes.size());
        size_ += bytes.size();
    }
    // The glyph's four bytes are copied whole; only its length counts.
    void AppendGlyph(std::uint8_t ch) {
        const Utf8Glyph& g = Cp437Glyph(ch);
        std::memcpy(data_.get() + size_, &g, sizeof g);
        size_ += g.length;
    }
    // Room for n more bytes: the buffer is written out once it is large,
    // or grows when there is nowhere to write it.
    void Reserve(std::size_t n) {
        if (size_ + n > capacity_) MakeRoom(n);
    }
    void MakeRoom(std::size_t n);
    void NoteColorSequences() {
        sgr_ = colors_ && (kind_ == SinkKind::terminal ||
                           (everywhere_ && (kind_ == SinkKind::plain || kind_ == SinkKind::dumb)));
    }
    // A line of plain text ends in the default colours, so that a pager or
    // a terminal shows nothing past its text in the last colour.
    void EndLineColors();
    void EmitSgr(Attribute a);
    // The terminal's attribute becomes a, unless it is already.
    void InAttribute(Attribute a) {
        if (a != emitted_) EmitSgr(a);
    }
    // Blank cells show only their background: before an erase, a terminal
    // already in a's background is not told a's foreground or blink.
    void InBackgroundOf(Attribute a) {
        if (emitted_ == UNKNOWN || Background(static_cast<Attribute>(emitted_)) != Background(a))
            InAttribute(a);
    }
    // The colour sequence of a, with room for it already reserved: only what
    // changed against the terminal's known attribute, the whole attribute
    // from the terminal's reset when that is unknown.
    void AppendSgrFor(Attribute a) {
        if (sgr_) {
            char* out = data_.get() + size_;
            size_ += emitted_ == UNKNOWN
                         ? AppendSgr(out, a)
                         : AppendSgrChange(out, static_cast<Attribute>(emitted_), a);
        }
        emitted_ = a;
    }

    int fd_ = -1;
    SinkKind kind_ = SinkKind::none;
    int emitted_ = UNKNOWN; // attribute the terminal is now in, when known
    bool colors_ = true;
    bool everywhere_ = false; // colours beyond the terminal (--color=always)
    bool sgr_ = false;        // colour sequences go out: a sink and a choice that allow them
    sys::Status failure_;
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_;
};

} // namespace luma::console
