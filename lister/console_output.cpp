#include "lister/console_output.h"

namespace luma::lister {

console::Console& Output() {
    return console::TheConsole();
}

void WriteMarked(std::string_view text, Attribute markedAttr, Attribute plainAttr, bool endLine) {
    console::Console& out = Output();
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '~') {
            ++i;
            while (i < text.size() && text[i] != '~') {
                out.SetAttribute(markedAttr);
                out.Put(static_cast<std::uint8_t>(text[i]));
                ++i;
            }
            ++i; // the closing tilde
        } else {
            out.SetAttribute(plainAttr);
            out.Put(static_cast<std::uint8_t>(text[i]));
            ++i;
        }
    }
    if (endLine) out.LineEnd();
}

void SetColor(Attribute attr) {
    Output().SetAttribute(attr);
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
