/*
 * Turns arrow keys and mouse positions into an attribute value and passes it on. Input reaches
 * handleEvent, which changes value_ and goes through store, so grid, target byte and target view
 * stay in step. The Make functions point a picker at one byte inside a SettingsBlock, so that
 * block must outlive the picker.
 */
#include "setup/color_picker.h"

#include "setup/commands.h"
#include "setup/grid_moves.h"
#include "ui/application.h"

namespace luma::setup {

ColorGrid::ColorGrid(const ui::Rect& bounds, std::uint8_t* target, ui::View* targetView)
    : View(bounds), target_(target), targetView_(targetView) {
    options |= ui::OF_SELECTABLE | ui::OF_FIRST_CLICK | ui::OF_CENTERED;
    eventMask |= ui::EV_BROADCAST;
}

void ColorGrid::setValue(std::uint8_t v) {
    value_ = v;
    drawView();
}

void ColorGrid::draw(ui::Canvas& canvas) {
    for (int r = 0; r < GRID_ROWS; ++r) GridLine(r, value_).Draw(canvas, 0, r);
}

// The byte is written before targetView_ is redrawn, so a view that paints from it shows the new
// colour.
void ColorGrid::store() {
    drawView();
    if (target_) *target_ = value_;
    if (targetView_) targetView_->drawView();
}

void ColorGrid::commit(ui::Event& ev) {
    clearEvent(ev);
    store();
}

void ColorGrid::handleEvent(ui::Event& ev) {
    View::handleEvent(ev);
    switch (ev.what) {
    case ui::EV_KEY_DOWN:
        if (const auto move = ArrowMove(ev.keyCode)) {
            value_ = GridMoved(value_, *move);
            commit(ev);
        }
        break;
    case ui::EV_MOUSE_DOWN: {
        // The choice follows the mouse while the button is held; outside the
        // grid it goes back to what it was at the press.
        const std::uint8_t atPress = value_;
        // The body runs once before the first mouseEvent call, so a click without any movement is
        // stored too.
        do {
            const ui::Point p = makeLocal(ev.mouse);
            value_ = extent().contains(p) ? GridValueAt(p.x, p.y) : atPress;
            store();
        } while (mouseEvent(ev, ui::EV_MOUSE_MOVE));
        commit(ev);
        break;
    }
    case ui::EV_BROADCAST: commit(ev); break;
    default: break;
    }
}

ColorPicker::ColorPicker(const ui::Rect& bounds, std::uint8_t* target, ui::View* targetView)
    : Dialog(bounds, "") {
    grid_ = insert(std::make_unique<ColorGrid>(ui::Rect(1, 1, 66, 9), target, targetView));
}

// Slots count from 1 and the array from 0: slot 1 edits defaults[0], slot 15 edits defaults[14].
std::unique_ptr<ColorPicker> MakeSlotPicker(SettingsBlock& block, int slot, ui::View* preview) {
    return std::make_unique<ColorPicker>(
        ui::Rect(7, 12, 74, 22), &block.defaults[static_cast<std::size_t>(slot - 1)], preview);
}

std::unique_ptr<ColorPicker> MakeExtensionPicker(SettingsBlock& block, int entry,
                                                 ui::View* editor) {
    return std::make_unique<ColorPicker>(
        ui::Rect(6, 10, 73, 20), &block.extensionColors[static_cast<std::size_t>(entry - 1)],
        editor);
}

std::uint16_t RunPicker(ui::Application& app, std::unique_ptr<ColorPicker> picker) {
    picker->helpCtx = HC_PICKER;
    // The target pointer and its old value are taken here because picker is empty once it has been
    // moved into executeDialog. Starting from 7, a choice of 30 is already in the target while the
    // dialog runs; any result but CM_OK writes 7 back.
    std::uint8_t* target = picker->grid().target();
    const std::uint8_t old = target ? *target : 0;
    picker->setValue(old);
    const std::uint16_t result = app.executeDialog(std::move(picker), nullptr);
    if (result != ui::CM_OK && target) *target = old;
    return result;
}

} // namespace luma::setup
