// The lister's output primitives over its one output channel: highlight
// markup, the current colour, the cursor, and the end of a run.
#pragma once

#include <string_view>

#include "console/console.h"

namespace luma::lister {

using console::Attribute;

// The output channel (screen, or "LUMALST.OUT" once the listing rebinds it).
inline console::Console& Output() {
    return console::TheConsole();
}

// Writes `text` with highlight markup: characters between a "~" and the next
// "~" in markedAttr, the rest in plainAttr, the tildes never shown; then a
// line end when endLine is set. The attribute is set before every character
// and stays that of the last character written. An unmatched "~" marks the
// rest of the text.
void WriteMarked(std::string_view text, Attribute markedAttr, Attribute plainAttr, bool endLine);
// The current text attribute becomes attr, all eight bits.
inline void SetColor(Attribute attr) {
    Output().SetAttribute(attr);
}
void HideCursor();
void ShowCursor();
// The attribute found at start-up (0x07 on the host).
Attribute StartupAttribute();
// It becomes the current attribute again; the terminal gets its own default
// colours back.
void RestoreStartupAttribute();

// The end of a run: the redirect file closed (when the channel is bound to
// it), the cursor shown, the start-up attribute restored, output flushed,
// exit code 0.
[[noreturn]] void EndRun();

} // namespace luma::lister
