// The default colours editor: a dialog of sixteen slot buttons and, above
// it, a sample listing drawn in the current colour slots. The two are
// partners: closing the dialog closes its preview too; the preview can also
// be closed alone.
#pragma once

#include <functional>

#include "common/settings_block.h"
#include "ui/dialog.h"

namespace luma::setup {

class ColorPreview;

class DefaultColorsDialog : public ui::Dialog {
  public:
    // `closed` runs for every window of the pair that closes, after it is gone.
    explicit DefaultColorsDialog(std::function<void(ui::Window*)> closed);
    void handleEvent(ui::Event& ev) override;

    ColorPreview* preview() const { return preview_; }
    // Closes the preview (if still open) and this dialog.
    void closeEditor();

  private:
    friend class ColorPreview;
    ColorPreview* preview_ = nullptr;
    std::function<void(ui::Window*)> closed_;
};

class ColorPreview : public ui::Dialog {
  public:
    ColorPreview(const SettingsBlock& block, std::function<void(ui::Window*)> closed);
    void draw(ui::Canvas& canvas) override;
    void handleEvent(ui::Event& ev) override;

    void pair(DefaultColorsDialog& dialog);
    // Closes the preview alone, the dialog staying open.
    void closeEditor();

  private:
    const SettingsBlock& block_;
    DefaultColorsDialog* dialog_ = nullptr;
    std::function<void(ui::Window*)> closed_;
};

} // namespace luma::setup
