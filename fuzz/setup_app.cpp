// The setup program on the headless driver under random keys, mouse presses,
// drags, releases and resizes. After every event: a visible window has the
// focus, and no editor is open twice. Whenever "Configuration Saved!" is
// shown, the file's block is the block being edited and no byte outside the
// block has changed.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/settings_block.h"
#include "dos/host_view.h"
#include "fuzz/fixture.h"
#include "fuzz/property.h"
#include "setup/color_picker.h"
#include "setup/default_colors.h"
#include "setup/extensions_editor.h"
#include "setup/lister_file.h"
#include "setup/options_dialog.h"
#include "setup/setup_app.h"
#include "ui/group.h"
#include "ui/headless_driver.h"
#include "ui/keys.h"
#include "ui/window.h"

namespace {

using luma::fuzz::Require;
using luma::fuzz::Show;
namespace ui = luma::ui;
namespace setup = luma::setup;

constexpr std::size_t FILE_SIZE = 20000;
constexpr std::size_t MAX_EVENTS = 300;
std::string listerPath;
std::vector<std::uint8_t> original;

// Filler bytes, the signature and the shipped block at their offsets.
std::vector<std::uint8_t> ListerImage() {
    std::vector<std::uint8_t> bytes(FILE_SIZE);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    std::copy(luma::SETTINGS_SIGNATURE.begin(), luma::SETTINGS_SIGNATURE.end(),
              bytes.begin() + luma::SIGNATURE_OFFSET);
    const auto block = luma::ShippedSettings().Bytes();
    std::copy(block.begin(), block.end(), bytes.begin() + luma::SETTINGS_OFFSET);
    return bytes;
}

bool WriteImage() {
    const int fd = ::open(listerPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool ok =
        ::write(fd, original.data(), original.size()) == static_cast<ssize_t>(original.size());
    ::close(fd);
    return ok;
}

std::vector<std::uint8_t> ReadImage() {
    std::vector<std::uint8_t> bytes(FILE_SIZE + 16);
    const int fd = ::open(listerPath.c_str(), O_RDONLY);
    if (fd < 0) return {};
    const ssize_t n = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    bytes.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return bytes;
}

// The keys a user presses here: movement, the action keys, letters, digits,
// Alt keys (bound to nothing) and a character with no scan code.
constexpr std::uint16_t KEYS[] = {
    ui::KB_TAB,       ui::KB_SHIFT_TAB,   ui::KB_ENTER,       ui::KB_ESC,    ui::KB_SPACE,
    ui::KB_UP,        ui::KB_DOWN,        ui::KB_LEFT,        ui::KB_RIGHT,  ui::KB_HOME,
    ui::KB_END,       ui::KB_PGUP,        ui::KB_PGDN,        ui::KB_INS,    ui::KB_DEL,
    ui::KB_BACKSPACE, ui::KB_F1,          ui::KB_CTRL_S,      ui::KB_CTRL_D, ui::KB_CTRL_E,
    ui::KB_CTRL_X,    0x2D00 /* Alt+X */, 0x1E00 /* Alt+A */, 0x0082};

template <typename T> int CountOf(const ui::Group& desktop) {
    int n = 0;
    for (const auto& child : desktop.children())
        if (dynamic_cast<const T*>(child.get()) != nullptr) ++n;
    return n;
}

// What holds after every event.
void CheckState(setup::SetupApp& app, const ui::HeadlessDriver& driver) {
    const ui::Group& desktop = *app.desktop();
    const ui::Point size = driver.size();
    if (size.x >= 80 && size.y >= 25) {
        const ui::View* current = desktop.current();
        Require(current != nullptr && dynamic_cast<const ui::Window*>(current) != nullptr &&
                    current->visible() && current->focused(),
                "setup-visible-focused-window", [&] { return driver.dump(); });
    }
    const int counts[] = {CountOf<setup::OptionsDialog>(desktop),
                          CountOf<setup::ExtensionsEditor>(desktop),
                          CountOf<setup::DefaultColorsDialog>(desktop),
                          CountOf<setup::ColorPreview>(desktop),
                          CountOf<setup::ColorPicker>(desktop),
                          CountOf<setup::ExtensionEntryDialog>(desktop)};
    for (const int count : counts)
        Require(count <= 1, "setup-one-editor-of-each-kind", [&] { return driver.dump(); });

    // A confirmation on the screen: the save it confirms wrote the block.
    bool confirmed = false;
    for (int y = 0; y < size.y && !confirmed; ++y)
        confirmed = driver.text(0, y).find("Configuration Saved!") != std::string::npos;
    if (!confirmed) return;
    const std::vector<std::uint8_t> now = ReadImage();
    Require(now.size() == original.size(), "setup-save-keeps-file-size",
            [&] { return std::to_string(now.size()) + " bytes"; });
    // The block being edited: the settings, with the options as an options
    // dialog still open shows them, as a save writes it.
    luma::SettingsBlock edited = app.block();
    if (const setup::OptionsDialog* dialog = app.optionsDialog()) dialog->storeInto(edited);
    const auto block = setup::AsSaved(edited).Bytes();
    for (std::size_t i = 0; i < now.size(); ++i) {
        const bool inBlock = i >= luma::SETTINGS_OFFSET && i < luma::SETTINGS_END;
        const std::uint8_t wanted = inBlock ? block[i - luma::SETTINGS_OFFSET] : original[i];
        Require(now[i] == wanted,
                inBlock ? "setup-saved-block-is-edited-block" : "setup-save-changes-only-the-block",
                [&] {
                    return "byte " + std::to_string(i) + " is " + std::to_string(now[i]) +
                           ", wanted " + std::to_string(wanted) + "\n" + driver.dump();
                });
    }
}

// The visible views that take no children (buttons, input lines, clusters,
// grids), where a mouse event is likely to mean something.
void Targets(const ui::View& view, std::vector<const ui::View*>& into) {
    if (!view.visible()) return;
    const auto* group = dynamic_cast<const ui::Group*>(&view);
    if (group == nullptr || group->children().empty()) {
        into.push_back(&view);
        return;
    }
    for (const auto& child : group->children()) Targets(*child, into);
}

// The events, one after the other as the program asks for input, each
// checked once the program has taken it: three bytes an event, its kind
// and two operands.
class Script {
  public:
    Script(luma::fuzz::Input& in, ui::HeadlessDriver& driver, setup::SetupApp& app)
        : in_(in), driver_(driver), app_(app) {}

    void Next() {
        CheckState(app_, driver_);
        if (in_.Empty() || events_++ == MAX_EVENTS) return;
        const std::uint8_t kind = in_.Byte();
        const std::uint8_t a = in_.Byte();
        const std::uint8_t b = in_.Byte();
        // Mostly into a view of the window on top, now and then anywhere; a
        // release mostly where the last press was.
        ui::Point at{a % 80, b % 25};
        if ((kind & 0x80) == 0) {
            std::vector<const ui::View*> targets;
            const ui::View* top = app_.desktop()->current();
            Targets(top != nullptr ? *top : *app_.desktop(), targets);
            if (!targets.empty()) {
                const ui::View& v = *targets[a % targets.size()];
                at = v.makeGlobal({b % std::max(1, v.width()), (b / 16) % std::max(1, v.height())});
            }
        }
        if (kind % 12 == 7 && (a & 1) != 0) at = pressedAt_;
        if (kind % 12 == 6) pressedAt_ = at;
        switch (kind % 12) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4: driver_.key(KEYS[a % std::size(KEYS)]); break;
        case 5: driver_.key(ui::KeyForChar(static_cast<std::uint8_t>(a % 96 + 32))); break;
        case 6: driver_.press(at.x, at.y); break;
        case 7: driver_.release(at.x, at.y); break;
        case 8: driver_.move(at.x, at.y); break;
        case 9: driver_.click(at.x, at.y); break;
        case 10: driver_.key(ui::KB_ENTER); break;
        case 11:
            // Mostly sizes the program works in; now and then one too small.
            driver_.resize(b % 8 == 0 ? 40 + a % 40 : 80 + a % 60,
                           b % 8 == 0 ? 10 + b % 15 : 25 + b % 30);
            break;
        }
        driver_.then([this] { Next(); });
    }

  private:
    luma::fuzz::Input& in_;
    ui::HeadlessDriver& driver_;
    setup::SetupApp& app_;
    std::size_t events_ = 0;
    ui::Point pressedAt_{0, 0};
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    listerPath = luma::fuzz::MakeFixtureDirectory("/tmp", "ls") + "/LUMALST.EXE";
    original = ListerImage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!WriteImage()) std::abort();
    ui::HeadlessDriver driver(80, 25);
    setup::ListerFile file;
    {
        static const luma::dos::HostView view = luma::dos::HostView::FromHost();
        setup::SetupApp app(driver, file, view);
        luma::fuzz::Input in(data, size);
        Script script(in, driver, app);
        driver.then([&] { script.Next(); });
        if (app.start(listerPath)) app.run();
    }
    file.Close();
    return 0;
}
