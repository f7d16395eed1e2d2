// The menu dialog: a column of buttons that open the editors, save, and end
// the program. It stays in the desktop for the whole run, hidden while an
// editor is open.
#pragma once

#include "ui/dialog.h"

namespace luma::setup {

class MenuDialog : public ui::Dialog {
  public:
    MenuDialog();
    void handleEvent(ui::Event& ev) override;
};

} // namespace luma::setup
