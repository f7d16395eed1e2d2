// A dialog with every control of the toolkit, for trying it out and for the
// end-to-end test. When the dialog ends, a message box tells the command it
// ended with and the data record it left.
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/message_box.h"
#include "ui/ncurses_driver.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace luma::ui;

constexpr std::uint16_t CM_SHOW_MESSAGE = 301;
constexpr std::uint16_t CM_NEVER = 302; // disabled: its button is greyed

// The dialog's data record, in the order of its controls.
#pragma pack(push, 1)
struct DemoRecord {
    // Each text field is a length byte plus the input line's maximum: 20 + 1 = 21 here, then 8 + 1
    // = 9 and 3 + 1 = 4. Change a limit in DemoDialog and its array together.
    std::uint8_t name[21];
    std::uint8_t code[9];
    std::uint8_t ext[4];
    std::uint16_t boxes;
    std::uint16_t radio;
};
#pragma pack(pop)

// The controls that carry data must be inserted in the order of DemoRecord's fields, because the
// record is passed as an untyped pointer and nothing checks the match.
class DemoDialog : public Dialog {
  public:
    DemoDialog() : Dialog(Rect(0, 0, 64, 19), "Every Control") {
        // Centring is applied when the dialog is inserted into a group, so the bounds above matter
        // only for their size, 64 by 19.
        options |= OF_CENTERED;
        helpCtx = 1;
        insert(std::make_unique<StaticText>(Rect(2, 1, 62, 2),
                                            "\x03Type, tick and pick; Enter accepts."));
        auto* name = insert(std::make_unique<InputLine>(Rect(14, 3, 38, 4), 20));
        insert(std::make_unique<Label>(Rect(2, 3, 13, 4), "Name", name));
        // The limit of 8 is exactly the length of the picture, three digits, a dash and four
        // digits.
        auto* code = insert(std::make_unique<InputLine>(
            Rect(14, 5, 26, 6), 8, std::make_unique<PictureValidator>("###-####", true)));
        insert(std::make_unique<Label>(Rect(2, 5, 13, 6), "Phone", code));
        auto* ext = insert(std::make_unique<InputLine>(
            Rect(14, 7, 19, 8), 3, std::make_unique<PictureValidator>("*!", false)));
        insert(std::make_unique<Label>(Rect(2, 7, 13, 8), "Extension", ext));
        auto* boxes = insert(std::make_unique<CheckBoxes>(
            Rect(2, 10, 32, 12),
            std::vector<std::string>{"Hidden", "Sorted", "Reserved", "Paged"}));
        // The mask 0x4 is bit 2, which counted from zero is "Reserved".
        boxes->setButtonState(0x4, false);
        insert(std::make_unique<Label>(Rect(2, 9, 13, 10), "Options", boxes));
        auto* radio = insert(std::make_unique<RadioButtons>(
            Rect(34, 10, 62, 12), std::vector<std::string>{"Off", "N", "E", "S", "T"}));
        insert(std::make_unique<Label>(Rect(34, 9, 45, 10), "Sort", radio));
        insert(std::make_unique<Button>(Rect(2, 15, 14, 17), "OK", CM_OK, BF_DEFAULT));
        insert(std::make_unique<Button>(Rect(16, 15, 28, 17), "Cancel", CM_CANCEL));
        insert(std::make_unique<Button>(Rect(30, 15, 44, 17), "Message", CM_SHOW_MESSAGE));
        insert(std::make_unique<Button>(Rect(46, 15, 60, 17), "Never", CM_NEVER));
        name->select();
    }

    void handleEvent(Event& ev) override {
        // The base class goes first, so the test below sees only what is left of the event after
        // the controls and the dialog had their turn.
        Dialog::handleEvent(ev);
        if (ev.isCommand(CM_SHOW_MESSAGE)) {
            MessageBox(MessageKind::error, "Something to report.");
            clearEvent(ev);
        }
    }
};

// Reads exactly s[0] characters after the length byte, so no terminator is needed; a zero length
// gives an empty string.
std::string Counted(const std::uint8_t* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

} // namespace

int main() {
    std::string error;
    // Declared before app, which uses it by reference, and therefore destroyed after it.
    auto driver = NcursesDriver::open(&error);
    if (!driver) {
        std::fprintf(stderr, "ui_demo: %s\n", error.c_str());
        return 1;
    }
    // KB_F1 + 9 * 0x100 is 0x4400, the code of F10.
    Application app(*driver, {
                                 {1,
                                  1,
                                  {{"~Esc~ Cancel", KB_ESC, CM_CANCEL},
                                   {"~Tab~ Next field", 0, 0},
                                   {"", KB_F1 + 9 * 0x100, CM_QUIT}}},
                                 {0, 0, {{"~Enter~ OK", 0, 0}}},
                             });
    app.disableCommand(CM_NEVER);
    // Zeroing makes the phone and extension start as counted strings of length 0.
    DemoRecord rec{};
    // Five bytes are the length 4 and the four letters; the literal's terminator is left out.
    std::memcpy(rec.name,
                "\x04"
                "Luma",
                5);
    rec.radio = 7; // beyond the items: none is selected until one is picked
    std::uint16_t result = app.executeDialog(std::make_unique<DemoDialog>(), &rec);
    char summary[160];
    // The longest result is 81 characters, well within the buffer. The temporary strings live
    // until the call returns, so their c_str() pointers stay valid.
    std::snprintf(summary, sizeof summary, "end=%u name=%s phone=%s ext=%s boxes=%04X radio=%u",
                  static_cast<unsigned>(result), Counted(rec.name).c_str(),
                  Counted(rec.code).c_str(), Counted(rec.ext).c_str(),
                  static_cast<unsigned>(rec.boxes), static_cast<unsigned>(rec.radio));
    MessageBox(MessageKind::confirm, summary);
    return 0;
}
