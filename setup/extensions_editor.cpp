#include "setup/extensions_editor.h"

#include "common/cp437.h"
#include "setup/color_picker.h"
#include "setup/commands.h"
#include "setup/extension_list.h"
#include "setup/extension_moves.h"
#include "ui/application.h"
#include "ui/input_line.h"
#include "ui/keys.h"
#include "ui/static_text.h"

namespace luma::setup {

ExtensionsEditor::ExtensionsEditor(SettingsBlock& block, std::function<void()> closed)
    : Dialog(ui::Rect(4, 3, 76, 8), ""), block_(block), closed_(std::move(closed)) {
    eventMask = ui::EV_ALL;
    helpCtx = HC_EXTENSIONS;
}

void ExtensionsEditor::draw(ui::Canvas& canvas) {
    Dialog::draw(canvas);
    // Column 1 and row r + 1 are the offsets EntryAt counts from; the two must change together.
    for (int r = 0; r < ENTRY_ROWS; ++r) ExtensionRow(block_, r, current_).Draw(canvas, 1, r + 1);
}

void ExtensionsEditor::trackMouse(ui::Event& ev) {
    do {
        const ui::Point p = makeLocal(ev.mouse);
        if (auto entry = EntryAt(p.x, p.y)) current_ = *entry;
        drawView();
    } while (mouseEvent(ev, ui::EV_MOUSE_MOVE));
    drawView();
    clearEvent(ev);
}

void ExtensionsEditor::handleEvent(ui::Event& ev) {
    // Only the plain view handling: a press that focuses the window is used up.
    View::handleEvent(ev);
    switch (ev.what) {
    case ui::EV_MOUSE_DOWN: trackMouse(ev); break;
    case ui::EV_KEY_DOWN:
        if (const auto move = ArrowMove(ev.keyCode)) {
            current_ = EntryMoved(current_, *move);
            drawView();
            clearEvent(ev);
        }
        break;
    case ui::EV_COMMAND:
        if (ev.command == ui::CM_OK) {
            clearEvent(ev);
            editEntry();
        } else if (ev.command == CM_CLOSE_EXTENSIONS) {
            clearEvent(ev);
            auto closed = closed_;
            close();
            if (closed) closed();
        }
        break;
    case ui::EV_BROADCAST:
        drawView();
        clearEvent(ev);
        break;
    default: break;
    }
}

void ExtensionsEditor::editEntry() {
    ui::Application* app = application();
    if (!app) return;
    const auto index = static_cast<std::size_t>(current_ - 1);
    // The lister compares entries with upper-case names: the field holds
    // capitals only, a lower-case entry loaded included, so what it shows is
    // what is stored.
    ExtensionRecord record = ExtensionRecord::From(Cp437UpperText(block_.ExtensionText(index)));
    if (app->executeDialog(std::make_unique<ExtensionEntryDialog>(), &record) == ui::CM_OK) {
        block_.SetExtensionText(index, record.Text());
        RunPicker(*app, MakeExtensionPicker(block_, current_, this));
    }
    drawView();
}

void CapitalsInputLine::handleEvent(ui::Event& ev) {
    // A character becomes its capital before the line takes it, wherever the
    // cursor stands; keys without a character pass as they are.
    if (ev.what == ui::EV_KEY_DOWN && ui::CharOf(ev.keyCode) >= 0x20)
        ev.keyCode =
            static_cast<std::uint16_t>((ev.keyCode & 0xFF00) | Cp437Upper(ui::CharOf(ev.keyCode)));
    InputLine::handleEvent(ev);
}

ExtensionEntryDialog::ExtensionEntryDialog() : ui::Dialog(ui::Rect(26, 10, 54, 17), "") {
    helpCtx = HC_PICKER;
    auto* input = insert(std::make_unique<CapitalsInputLine>(ui::Rect(12, 4, 17, 5),
                                                             static_cast<int>(EXTENSION_TEXT_MAX)));
    insert(std::make_unique<ui::StaticText>(ui::Rect(5, 2, 23, 3), "Enter an extension"));
    input->select();
}

} // namespace luma::setup
