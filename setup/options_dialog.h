// The default options dialog: the lister's option flags, default switches,
// review timeout and attribute filler, as the options record holds them.
// It is modeless and closes with Escape, always keeping what was changed.
#pragma once

#include <functional>

#include "common/settings_block.h"
#include "ui/dialog.h"

namespace luma::setup {

// The six "Reserved" boxes (bits 10 to 15) stay disabled.
inline constexpr std::uint32_t RESERVED_OPTION_BITS = 0xFC00;

class OptionsDialog : public ui::Dialog {
  public:
    // `closed` runs after the dialog has read its values back into `record`
    // and removed itself.
    OptionsDialog(OptionsRecord& record, std::function<void()> closed);
    void handleEvent(ui::Event& ev) override;

  private:
    OptionsRecord& record_;
    std::function<void()> closed_;
};

} // namespace luma::setup
