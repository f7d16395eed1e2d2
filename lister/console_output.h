// The lister's output primitives over the run's console: highlight markup,
// the current colour, and the end of a run.
#pragma once

#include <string_view>

#include "console/console.h"

namespace luma::lister {

using console::Attribute;

// Writes `text` with highlight markup: characters between a "~" and the next
// "~" in markedAttr, the rest in plainAttr, the tildes never shown; then a
// line end when endLine is set. The attribute is set before every character
// and stays that of the last character written. An unmatched "~" marks the
// rest of the text.
void WriteMarked(console::Console& out, std::string_view text, Attribute markedAttr,
                 Attribute plainAttr, bool endLine);
// The current text attribute becomes attr, all eight bits.
inline void SetColor(console::Console& out, Attribute attr) {
    out.SetAttribute(attr);
}

// The end of a run: the redirect file closed (when the output is bound to
// it), the cursor shown, the start-up attribute restored, output flushed and
// the terminal restored. Returns the exit code: 0, or 101 when a write failed
// (reported as a run-time error then).
int EndRun(console::Console& out);

} // namespace luma::lister
