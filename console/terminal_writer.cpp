/*
 * Grows and flushes the writer's one buffer, and builds the cursor, clearing and colour-reset
 * sequences. All of them pass through that buffer, so bytes leave in call order; emitted_ carries
 * the terminal's known attribute between calls.
 */
#include "console/terminal_writer.h"

#include <algorithm>

#include "common/system.h"

namespace luma::console {

void TerminalWriter::EmitSgr(Attribute a) {
    Reserve(SGR_MAX);
    AppendSgrFor(a);
}

void TerminalWriter::MakeRoom(std::size_t n) {
    if (fd_ >= 0 && size_ >= FLUSH_THRESHOLD) Flush();
    if (fd_ < 0 && size_ >= FLUSH_THRESHOLD) size_ = 0; // headless: nobody reads this much
    if (size_ + n <= capacity_) return;
    // Below the threshold the buffer grows instead of being flushed: 4096 full bytes and n = 10
    // give 1048576, doubled only while that is too small.
    std::size_t capacity = std::max(capacity_, FLUSH_THRESHOLD);
    while (capacity < size_ + n) capacity *= 2;
    std::unique_ptr<char[]> bigger(new char[capacity]);
    std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = capacity;
}

void TerminalWriter::ColumnTo(int column) {
    if (column == 0) {
        Motion("\r");
        return;
    }
    if (kind_ != SinkKind::terminal) return;
    // The sequence counts columns from 1: column 9 is sent as 10.
    Append("\x1b[" + std::to_string(column + 1) + "G");
}

void TerminalWriter::MoveTo(int column, int row) {
    if (kind_ != SinkKind::terminal) return;
    Append("\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H");
}

void TerminalWriter::Clear(Attribute a) {
    if (kind_ != SinkKind::terminal) return;
    if (a != emitted_) EmitSgr(a);
    Append("\x1b[2J\x1b[H");
}

void TerminalWriter::ResetColors() {
    if (kind_ != SinkKind::terminal) {
        if (sgr_ && emitted_ != UNKNOWN) EndLineColors();
        return;
    }
    if (colors_) Append(SGR_RESET);
    emitted_ = UNKNOWN;
}

void TerminalWriter::EndLineColors() {
    Append(SGR_RESET);
    emitted_ = UNKNOWN;
}

bool TerminalWriter::Flush() {
    if (fd_ < 0) return !Failed();
    if (!Failed()) failure_ = sys::WriteAll(fd_, data_.get(), size_);
    // Emptied after a failure too, so that output nobody will write cannot pile up.
    size_ = 0;
    return !Failed();
}

} // namespace luma::console
