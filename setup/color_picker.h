// The colour grid picker: a modal window holding a grid of all 256 colour
// attributes. Every change of the grid's value is stored at once into its
// target byte and the target window is redrawn, so the effect shows live;
// RunPicker puts the old value back unless the picker ends with OK.
#pragma once

#include <cstdint>
#include <memory>

#include "common/settings_block.h"
#include "ui/dialog.h"

namespace luma::ui {
class Application;
}

namespace luma::setup {

class ColorGrid : public ui::View {
  public:
    // `target` is the byte every change is stored into; `targetView` (may be
    // null) the window redrawn after each store.
    ColorGrid(const ui::Rect& bounds, std::uint8_t* target, ui::View* targetView);

    std::uint8_t value() const { return value_; }
    std::uint8_t* target() const { return target_; }
    // Sets the value and redraws; nothing is stored.
    void setValue(std::uint8_t v);

    void draw(ui::Canvas& canvas) override;
    void handleEvent(ui::Event& ev) override;

  private:
    void store();
    void commit(ui::Event& ev);
    std::uint8_t value_ = 0;
    std::uint8_t* target_;
    ui::View* targetView_;
};

class ColorPicker : public ui::Dialog {
  public:
    ColorPicker(const ui::Rect& bounds, std::uint8_t* target, ui::View* targetView);
    ColorGrid& grid() const { return *grid_; }
    std::uint8_t value() const { return grid_->value(); }
    void setValue(std::uint8_t v) { grid_->setValue(v); }

  private:
    ColorGrid* grid_;
};

// The picker for colour slot n (1..15), over the default colours editor.
std::unique_ptr<ColorPicker> MakeSlotPicker(SettingsBlock& block, int slot, ui::View* preview);
// The picker for extension entry i (1..30), under the extensions editor.
std::unique_ptr<ColorPicker> MakeExtensionPicker(SettingsBlock& block, int entry, ui::View* editor);

// Runs the picker modally on the desktop, starting from its target's value;
// the target gets that value back unless the run ends with OK.
std::uint16_t RunPicker(ui::Application& app, std::unique_ptr<ColorPicker> picker);

} // namespace luma::setup
