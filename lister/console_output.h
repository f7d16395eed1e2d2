// The lister's output primitives over the run's console: highlight markup,
// the current colour, and the end of a run.
#pragma once

#include <initializer_list>
#include <string>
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
// The characters of a marked text that show (the tildes not counted).
int MarkedLength(std::string_view text);
// A marked text cut after its first `length` shown characters, tildes kept.
std::string CutMarked(std::string_view text, int length);
// The first of `texts` (marked) whose shown characters fit in `room`, else
// the last one cut to it: the prompts of a narrow screen.
std::string FittingMarked(std::initializer_list<std::string_view> texts, int room);

// While it lives, on a screen narrower than the layouts' 80 columns, what a
// line has beyond the last column is cut instead of wrapped: headings,
// footers and reports fit the screen. A wider screen keeps its lines as
// they are, and so does the redirect file.
class NarrowLinesCut {
  public:
    explicit NarrowLinesCut(console::Console& out) : out_(out), was_(out.CuttingLines()) {
        if (!out.BoundToFile() && out.Columns() < console::SCREEN_COLUMNS) out.CutLines(true);
    }
    ~NarrowLinesCut() { out_.CutLines(was_); }
    NarrowLinesCut(const NarrowLinesCut&) = delete;
    NarrowLinesCut& operator=(const NarrowLinesCut&) = delete;

  private:
    console::Console& out_;
    bool was_;
};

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
