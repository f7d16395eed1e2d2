/*
 * Builds the table in which a range of help contexts picks the hints to show and the keys that
 * send commands. Escape changes most from range to range: it answers No, cancels, or closes one
 * particular window.
 */
#include "setup/status_hints.h"

#include "setup/commands.h"
#include "ui/event.h"
#include "ui/keys.h"

namespace luma::setup {

std::vector<ui::StatusDef> SetupStatusDefs() {
    const ui::StatusItem accept{"~Enter~= Accept", ui::KB_ENTER, ui::CM_OK};
    auto escape = [](const char* text, std::uint16_t command) {
        return ui::StatusItem{text, ui::KB_ESC, command};
    };
    // Contexts 20 to 39 lie in no range. Items with key 0 only show a hint, and items with an
    // empty text only add a key, such as Right for the next control.
    return {
        {0, 19, {accept}},
        // Enter goes to the focused button: Yes or No, not a command of its own.
        {40, 49, {{"~Enter~= Accept", 0, ui::CM_OK}, escape("~Escape~= Cancel", ui::CM_NO)}},
        {50, 99, {accept, escape("~Escape~= Cancel", ui::CM_CANCEL)}},
        {100, 199, {accept, escape("~Escape~= Close", CM_CLOSE_EXTENSIONS)}},
        {200, 299, {accept, escape("~Escape~= Cancel", ui::CM_NO)}},
        {300,
         399,
         {{MOVE_HINT, 0, ui::CM_OK},
          {"~SpaceBar~= Mark", 0, ui::CM_OK},
          escape("~Escape~= Close", CM_CLOSE_OPTIONS),
          {"", ui::KB_RIGHT, CM_NEXT_CONTROL},
          {"", ui::KB_LEFT, CM_PREVIOUS_CONTROL}}},
        {400, 499, {accept, escape("~Escape~= Close", CM_CLOSE_PREVIEW)}},
        {500,
         599,
         {{MOVE_HINT, 0, ui::CM_OK},
          {"~Enter~ = Accept", 0, ui::CM_OK},
          escape("~Escape~= Close", CM_CLOSE_DEFAULT_COLORS)}},
    };
}

} // namespace luma::setup
