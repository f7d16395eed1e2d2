/*
 * Builds a column of five command buttons and moves the focus among them with the arrow keys. The
 * base dialog gets each event first. Choosing an entry runs nothing here: OK is turned into the
 * focused button's own command and posted as a new event.
 */
#include "setup/menu_dialog.h"

#include <memory>

#include "setup/commands.h"
#include "ui/button.h"
#include "ui/keys.h"

namespace luma::setup {

MenuDialog::MenuDialog() : Dialog(ui::Rect(10, 3, 38, 18), "Setup Menu") {
    options |= ui::OF_CENTERED;
    helpCtx = HC_MENU;
    struct Entry {
        int y;
        const char* title;
        std::uint16_t command;
    };
    const Entry entries[] = {
        {2, "Extensions & Colors", CM_EXTENSIONS},
        {4, "Default Colors", CM_DEFAULT_COLORS},
        {6, "Default Options", CM_DEFAULT_OPTIONS},
        {10, "Save Settings", CM_SAVE_SETTINGS},
        {12, "Exit", ui::CM_QUIT},
    };
    // Each button is two rows high, so y values must differ by at least 2; the step from 6 to 10
    // sets saving and leaving apart from the editors.
    for (const Entry& e : entries)
        insert(std::make_unique<ui::Button>(ui::Rect(2, e.y, 25, e.y + 2), e.title, e.command));
    if (!children().empty()) setCurrent(children().front().get());
}

void MenuDialog::handleEvent(ui::Event& ev) {
    Dialog::handleEvent(ev);
    if (ev.what == ui::EV_KEY_DOWN) {
        if (ev.keyCode == ui::KB_DOWN || ev.keyCode == ui::KB_RIGHT) {
            selectNext(false);
            clearEvent(ev);
        } else if (ev.keyCode == ui::KB_UP || ev.keyCode == ui::KB_LEFT) {
            selectNext(true);
            clearEvent(ev);
        }
    } else if (ev.isCommand(ui::CM_OK)) {
        // Enter arrives as OK from the status line: it means the focused button.
        if (auto* button = dynamic_cast<ui::Button*>(current()))
            putEvent(ui::Event::commandEvent(button->command(), button));
        // OK is used up even when the current control is not a button.
        clearEvent(ev);
    }
}

} // namespace luma::setup
