/*
 * Builds small dialogs sized to their text and, for a plain message, runs one on the application.
 * MakeBox does the layout for both public makers, which differ only in title and button list and
 * hand the dialog over before it is run. MessageBox passes such a dialog straight to executeDialog
 * and returns the command that gives back.
 */
#include "ui/message_box.h"

#include "ui/application.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/static_text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace luma::ui {

namespace {

// Escape closes a message box as well, as cancel.
class MessageDialog : public Dialog {
  public:
    using Dialog::Dialog;
    void handleEvent(Event& ev) override {
        Dialog::handleEvent(ev);
        // The base class sees the event first, so Escape ends the box only if the event is still
        // that key afterwards.
        if (ev.isKey(KB_ESC) && modal()) {
            endModal(CM_CANCEL);
            clearEvent(ev);
        }
    }
};

} // namespace

namespace {

struct BoxButton {
    const char* title;
    std::uint16_t command;
};

// The text centred in as many lines as it needs, the buttons side by side
// below it, the last of them focused.
std::unique_ptr<Dialog> MakeBox(std::string_view title, std::string_view text,
                                std::initializer_list<BoxButton> buttons) {
    constexpr int BUTTON_WIDTH = 10, BUTTON_GAP = 2;
    const std::string body(text);
    const int width = std::clamp(static_cast<int>(body.size()) + 8, 30, 60);
    const std::vector<std::string> wrapped = WrapText(body, width - 4);
    const int lines = std::max<int>(1, static_cast<int>(wrapped.size()));
    // Two rows above the text, a blank one below it, two for the buttons and one under them make
    // the six.
    const int height = lines + 6;
    auto d = std::make_unique<MessageDialog>(Rect(0, 0, width, height), std::string(title));
    d->options |= OF_CENTERED;
    std::string centred;
    for (const std::string& line : wrapped) centred += "\x03" + line + "\n";
    // pop_back on an empty string is undefined, hence the check in case wrapping gave no lines.
    if (!centred.empty()) centred.pop_back();
    d->insert(std::make_unique<StaticText>(Rect(2, 2, width - 2, 2 + lines), centred));
    const int count = static_cast<int>(buttons.size());
    // Two buttons in a box 30 wide start at (30 - 20 - 2) / 2 = 4 and at 16.
    int bx = (width - count * BUTTON_WIDTH - (count - 1) * BUTTON_GAP) / 2;
    Button* last = nullptr;
    for (const BoxButton& b : buttons) {
        const bool isLast = &b == buttons.end() - 1;
        last = d->insert(
            std::make_unique<Button>(Rect(bx, height - 3, bx + BUTTON_WIDTH, height - 1), b.title,
                                     b.command, isLast ? BF_DEFAULT : BF_NORMAL));
        bx += BUTTON_WIDTH + BUTTON_GAP;
    }
    // The button list must hold at least one entry, or last would still be null here.
    last->select();
    return d;
}

} // namespace

std::unique_ptr<Dialog> MakeMessageBox(MessageKind kind, std::string_view text) {
    return MakeBox(kind == MessageKind::error ? "Error" : "Confirm", text, {{"OK", CM_OK}});
}

std::unique_ptr<Dialog> MakeQuestionBox(std::string_view text) {
    return MakeBox("Confirm", text, {{"Yes", CM_YES}, {"No", CM_NO}});
}

std::uint16_t MessageBox(MessageKind kind, std::string_view text) {
    Application* app = Application::instance();
    if (!app) return CM_CANCEL;
    return app->executeDialog(MakeMessageBox(kind, text), nullptr);
}

} // namespace luma::ui
