#include "lister/console_output.h"

namespace luma::lister {

void WriteMarked(std::string_view text, Attribute markedAttr, Attribute plainAttr, bool endLine) {
    console::Console& out = Output();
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

void HideCursor() {
    Output().HideCursor();
}

void ShowCursor() {
    Output().ShowCursor();
}

Attribute StartupAttribute() {
    return console::Console::StartupAttribute();
}

void RestoreStartupAttribute() {
    Output().RestoreStartupAttribute();
}

void EndRun() {
    console::Console& out = Output();
    out.CloseFile();
    ShowCursor();
    RestoreStartupAttribute();
    out.Exit(0);
}

} // namespace luma::lister
