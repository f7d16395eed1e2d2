// The terminal writer: turns screen operations into the bytes a terminal
// needs (code page 437 glyphs as UTF-8, colour only where the attribute
// changes, cursor motion), collected in one buffer and written with as few
// write() calls as possible.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/cell.h"
#include "console/cp437.h"
#include "console/sgr.h"

namespace luma::console {

enum class SinkKind {
    none,     // nothing is kept (headless)
    terminal, // glyphs, colours and cursor motion
    plain,    // glyphs and line feeds only: plain text for standard output
};

class TerminalWriter {
  public:
    TerminalWriter() { buffer_.reserve(INITIAL_CAPACITY); }
    TerminalWriter(const TerminalWriter&) = delete;
    TerminalWriter& operator=(const TerminalWriter&) = delete;

    // Where the bytes go. fd -1 keeps them in the buffer (tests read
    // Pending()).
    void Bind(int fd, SinkKind kind) {
        fd_ = fd;
        kind_ = kind;
        emitted_ = UNKNOWN;
    }
    SinkKind Kind() const { return kind_; }

    // One glyph in attribute a.
    void Glyph(std::uint8_t ch, Attribute a) {
        if (kind_ == SinkKind::none) return;
        if (kind_ == SinkKind::terminal && a != emitted_) EmitSgr(a);
        const Utf8Glyph& g = Cp437Glyph(ch);
        buffer_.append(g.bytes, g.length);
        if (buffer_.size() >= FLUSH_THRESHOLD) FlushSoon();
    }
    // The screen model wrapped the cursor to the next line after column 80:
    // the terminal is told explicitly, whatever its width or its own wrap.
    void Wrap() { Motion("\r\n"); }
    void CarriageReturn() { Motion("\r"); }
    void LineFeed() {
        if (kind_ == SinkKind::plain)
            buffer_ += '\n';
        else
            Motion("\n");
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
    // Raw control bytes for the terminal only (requests, restoration).
    void Control(std::string_view bytes) { Motion(bytes); }

    // Writes out the buffer. False when a write failed (the buffer is dropped
    // then; nothing more of it is retried).
    bool Flush();
    // True while earlier flushes all succeeded.
    bool Failed() const { return failed_; }
    std::string_view Pending() const { return buffer_; }
    void DiscardPending() { buffer_.clear(); }

  private:
    static constexpr std::size_t INITIAL_CAPACITY = 1 << 16;
    static constexpr std::size_t FLUSH_THRESHOLD = 1 << 20;
    static constexpr int UNKNOWN = -1;

    void Motion(std::string_view bytes) {
        if (kind_ == SinkKind::terminal) buffer_.append(bytes);
    }
    void EmitSgr(Attribute a);
    void FlushSoon();

    int fd_ = -1;
    SinkKind kind_ = SinkKind::none;
    int emitted_ = UNKNOWN; // attribute the terminal is now in
    bool failed_ = false;
    std::string buffer_;
};

} // namespace luma::console
