/*
 * Writes, measures and cuts text in which "~" switches the highlight on and off, and ends a run's
 * console. Tildes take no room in any of these steps. FittingMarked measures its candidates with
 * MarkedLength and falls back on CutMarked, so what it returns can go straight to WriteMarked.
 */
#include "lister/console_output.h"

namespace luma::lister {

void WriteMarked(console::Console& out, std::string_view text, Attribute markedAttr,
                 Attribute plainAttr, bool endLine) {
    // Runs between tildes alternate plain and marked; an empty run sets no
    // attribute, as no character of it is written.
    bool marked = false;
    while (!text.empty()) {
        const std::size_t tilde = text.find('~');
        const std::string_view run = text.substr(0, tilde);
        if (!run.empty()) {
            out.SetAttribute(marked ? markedAttr : plainAttr);
            out.Write(run);
        }
        if (tilde == std::string_view::npos) break;
        text.remove_prefix(tilde + 1);
        marked = !marked;
    }
    if (endLine) out.LineEnd();
}

int MarkedLength(std::string_view text) {
    int length = 0;
    for (char c : text)
        if (c != '~') ++length;
    return length;
}

std::string CutMarked(std::string_view text, int length) {
    std::string cut;
    for (char c : text) {
        if (c != '~') {
            // Goes on past the cut for the tildes still to come: "~Q~uit" cut to 1 gives "~Q~", so
            // the marks stay paired.
            if (length <= 0) continue;
            --length;
        }
        cut += c;
    }
    return cut;
}

std::string FittingMarked(std::initializer_list<std::string_view> texts, int room) {
    for (std::string_view text : texts)
        if (MarkedLength(text) <= room) return std::string(text);
    return texts.size() == 0 ? std::string() : CutMarked(*(texts.end() - 1), room);
}

int EndRun(console::Console& out) {
    out.CloseFile();
    out.ShowCursor();
    out.RestoreStartupAttribute();
    const console::RuntimeError error = out.End();
    // Reported last, since the error is known only once End has flushed the output.
    if (error != console::RuntimeError::none) out.ReportRuntimeError(error);
    return console::RuntimeErrorNumber(error);
}

} // namespace luma::lister
