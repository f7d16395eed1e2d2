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
        if (ev.isKey(KB_ESC) && modal()) {
            endModal(CM_CANCEL);
            clearEvent(ev);
        }
    }
};

} // namespace

std::unique_ptr<Dialog> MakeMessageBox(MessageKind kind, std::string_view text) {
    const std::string body(text);
    const int width = std::clamp(static_cast<int>(body.size()) + 8, 30, 60);
    const std::vector<std::string> wrapped = WrapText(body, width - 4);
    const int lines = std::max<int>(1, static_cast<int>(wrapped.size()));
    const int height = lines + 6;
    auto d = std::make_unique<MessageDialog>(Rect(0, 0, width, height),
                                             kind == MessageKind::error ? "Error" : "Confirm");
    d->options |= OF_CENTERED;
    std::string centred;
    for (const std::string& line : wrapped) centred += "\x03" + line + "\n";
    if (!centred.empty()) centred.pop_back();
    d->insert(std::make_unique<StaticText>(Rect(2, 2, width - 2, 2 + lines), centred));
    const int bx = (width - 10) / 2;
    d->insert(std::make_unique<Button>(Rect(bx, height - 3, bx + 10, height - 1), "OK", CM_OK,
                                       BF_DEFAULT));
    return d;
}

std::uint16_t MessageBox(MessageKind kind, std::string_view text) {
    Application* app = Application::instance();
    if (!app) return CM_CANCEL;
    return app->executeDialog(MakeMessageBox(kind, text), nullptr);
}

} // namespace luma::ui
