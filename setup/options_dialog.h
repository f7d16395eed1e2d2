// The default options dialog: the lister's option flags, default switches,
// review timeout and attribute filler, exchanged with the settings block
// through the options record. It is modeless and closes with Escape, always
// keeping what was changed.
#pragma once

#include <functional>

#include "common/settings_block.h"
#include "ui/dialog.h"

namespace luma::setup {

// The six "Reserved" boxes (bits 10 to 15) stay disabled.
inline constexpr std::uint32_t RESERVED_OPTION_BITS = 0xFC00;

class OptionsDialog : public ui::Dialog {
  public:
    // Shows the options of `block`; `closed` runs after the dialog has stored
    // what it shows into `block` and removed itself.
    OptionsDialog(SettingsBlock& block, std::function<void()> closed);
    void handleEvent(ui::Event& ev) override;

    // Puts what the dialog shows into its block, or into `block`.
    void store() { storeInto(block_); }
    void storeInto(SettingsBlock& block) const;

  private:
    SettingsBlock& block_;
    std::function<void()> closed_;
};

} // namespace luma::setup
