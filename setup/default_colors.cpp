/*
 * Lays out the slot buttons and paints the sample rows from the settings block, which the preview
 * holds by reference and which must outlive it. The two windows know each other through plain
 * pointers that pair sets on both sides. When the dialog closes, the preview goes first and
 * unlinks itself, so the closed callback runs for the preview and then for the dialog.
 */
#include "setup/default_colors.h"

#include <memory>

#include "setup/commands.h"
#include "setup/preview_lines.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/keys.h"

namespace luma::setup {

namespace {
constexpr const char* SLOT_TEXTS[] = {"Default Color", "Box Border",   "File Length", "Normal Text",
                                      "High Text #1",  "High Text #2", "Directory",   "Time",
                                      "Date",          "Attribute",    "Hidden",      "System",
                                      "Status Norm",   "Status High",  "Reserved",    "Reserved"};
} // namespace

DefaultColorsDialog::DefaultColorsDialog(std::function<void(ui::Window*)> closed)
    : Dialog(ui::Rect(2, 12, 76, 22), ""), closed_(std::move(closed)) {
    helpCtx = HC_DEFAULT_COLORS;
    // Four columns of four, inserted column by column; both "Reserved"
    // buttons carry the reserved slot's command.
    for (int i = 0; i < 16; ++i) {
        // For i = 5 this gives x = 19 and y = 3, the second button of the second column: "High
        // Text #2", slot 6, command 135.
        const int x = 1 + 18 * (i / 4), y = 1 + 2 * (i % 4);
        const int slot = i < 15 ? i + 1 : 15;
        insert(std::make_unique<ui::Button>(ui::Rect(x, y, x + 17, y + 2), SLOT_TEXTS[i],
                                            CommandOfSlot(slot)));
    }
    if (ui::Application* app = application()) app->disableCommand(CM_RESERVED_SLOT);
    if (!children().empty()) setCurrent(children().front().get());
}

void DefaultColorsDialog::closeEditor() {
    if (preview_) preview_->closeEditor();
    // The callback is copied to a local because it runs after close, when the member may be gone
    // with the window. The pointer it receives therefore only identifies the window and must not
    // be dereferenced.
    auto closed = closed_;
    close();
    if (closed) closed(this);
}

void DefaultColorsDialog::handleEvent(ui::Event& ev) {
    Dialog::handleEvent(ev);
    if (ev.isCommand(CM_CLOSE_DEFAULT_COLORS)) {
        clearEvent(ev);
        closeEditor();
    } else if (ev.what == ui::EV_KEY_DOWN) {
        // Compared as they come; the key goes on unhandled.
        if (ev.keyCode == ui::KB_DOWN || ev.keyCode == ui::KB_RIGHT) selectNext(false);
        if (ev.keyCode == ui::KB_UP || ev.keyCode == ui::KB_LEFT) selectNext(true);
    }
}

ColorPreview::ColorPreview(const SettingsBlock& block, std::function<void(ui::Window*)> closed)
    : Dialog(ui::Rect(2, 1, 76, 11), ""), block_(block), closed_(std::move(closed)) {
    eventMask = ui::EV_ALL;
    helpCtx = HC_PREVIEW;
}

// Without this call, closing the dialog would leave the preview open.
void ColorPreview::pair(DefaultColorsDialog& dialog) {
    dialog_ = &dialog;
    dialog.preview_ = this;
}

void ColorPreview::closeEditor() {
    // Both links are cut before close, so the dialog keeps no pointer to a closed preview and its
    // own closeEditor then skips this step.
    if (dialog_) dialog_->preview_ = nullptr;
    dialog_ = nullptr;
    auto closed = closed_;
    close();
    if (closed) closed(this);
}

void ColorPreview::draw(ui::Canvas& canvas) {
    Dialog::draw(canvas);
    for (int k = 1; k <= PREVIEW_LINES; ++k) PreviewLine(k, block_).Draw(canvas, 2, k);
}

void ColorPreview::handleEvent(ui::Event& ev) {
    // Only the plain view handling: a press brings the preview forward.
    View::handleEvent(ev);
    if (ev.what == ui::EV_NOTHING) return;
    if (ev.what == ui::EV_COMMAND) {
        if (ev.command == CM_CLOSE_PREVIEW) {
            clearEvent(ev);
            closeEditor();
        }
        // Other commands leave here uncleared, so they stay available to whoever handles them
        // next.
        return;
    }
    // Whatever else arrives redraws the sample from the block's current colours and is then
    // consumed.
    drawView();
    clearEvent(ev);
}

} // namespace luma::setup
