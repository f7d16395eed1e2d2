// The setup application: title lines, status line hints, the menu dialog,
// the command handler that opens the editors and saves, and the start-up that
// finds, tests and reads the lister file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/settings_block.h"
#include "dos/host_view.h"
#include "setup/layer_file.h"
#include "setup/lister_file.h"
#include "setup/open_layer.h"
#include "ui/application.h"

namespace luma::setup {

class MenuDialog;
class ExtensionsEditor;
class DefaultColorsDialog;
class ColorPreview;
class OptionsDialog;
class TitleLine;

class SetupApp : public ui::Application {
  public:
    // The lister file outlives the application: it is closed after the
    // application has shut down; so does the view that names it. Without
    // `sources` no settings file is read or offered.
    SetupApp(ui::Driver& driver, ListerFile& file, const dos::HostView& view,
             SettingsSources sources = {});
    ~SetupApp() override;

    // Start-up after the application itself: the lister file's name from
    // `argument` (or the file-name dialog when it is empty), the existence
    // test, the read and the menu dialog. A file this process cannot write
    // brings the offer to edit the user's settings instead; settings files
    // that override part of its block are named. False when the program is
    // to end instead of running.
    bool start(std::string_view argument);
    // Start-up on a settings file over the base lister's block. The system
    // file, when this process cannot write it, brings the same offer.
    bool startLayer(SettingsLayer layer);
    void handleEvent(ui::Event& ev) override;
    // Ctrl+C, the key a terminal user tries first, is Exit wherever it is
    // typed: nothing saved.
    void previewKey(ui::Event& ev) override;
    // The title lines follow the screen's width.
    void resize(ui::Point size) override;
    // The settings every editor changes and Save Settings writes.
    SettingsBlock& block() { return block_; }
    // What Save Settings writes: the lister file or a settings file.
    SettingsLayer editedLayer() const { return layer_; }
    // The lines of the settings files that could not be used, for the end of the run.
    const std::vector<std::string>& fileMessages() const { return layerFile_.Messages(); }
    MenuDialog* menu() const { return menu_; }
    ExtensionsEditor* extensionsEditor() const { return extensions_; }
    DefaultColorsDialog* colorsDialog() const { return colorsDialog_; }
    ColorPreview* preview() const { return preview_; }
    OptionsDialog* optionsDialog() const { return optionsDialog_; }

  private:
    // Edits the layer just opened; false (after its error box) when it
    // could not be opened.
    bool startedOn(SettingsLayer layer, const LayerFailure& failed);
    void showMenu();
    // The menu comes back only when no editor is left on the desktop.
    void showMenuIfNoEditor();
    // Brings an editor that is already open forward; false when none is.
    bool bringForward(ui::Window* editor);
    void save();
    // A question box: true when the user chose Yes.
    bool ask(std::string_view question);
    void openExtensions();
    void openDefaultColors();
    void openOptions();
    void editSlot(int slot);
    void editorClosed(ui::Window* window);

    ListerFile& file_;
    const dos::HostView& view_;
    SettingsSources sources_;
    LayerFile layerFile_;
    SettingsLayer layer_ = SettingsLayer::lister;
    TitleLine* firstTitle_ = nullptr;
    TitleLine* secondTitle_ = nullptr;
    SettingsBlock block_;
    MenuDialog* menu_ = nullptr;
    ExtensionsEditor* extensions_ = nullptr;
    DefaultColorsDialog* colorsDialog_ = nullptr;
    ColorPreview* preview_ = nullptr;
    OptionsDialog* optionsDialog_ = nullptr;
};

// The smallest screen the setup program is drawn on.
inline constexpr ui::Point MINIMUM_SCREEN{80, 25};

// How a run ended: status 0 for every end the user chose (or a start-up
// message box closed); otherwise non-zero, with one line saying why.
// Lines of settings files that could not be used come too, whatever the end.
struct [[nodiscard]] RunEnd {
    int status = 0;
    std::string message;
    std::vector<std::string> fileMessages;
};

// The whole run on a driver, on the lister file `argument` names or on a
// settings file. The caller shuts the driver down (restoring the screen),
// closes the file and then reports the end.
RunEnd RunSetup(ui::Driver& driver, ListerFile& file, const dos::HostView& view,
                std::string_view argument, SettingsLayer layer = SettingsLayer::lister,
                const SettingsSources& sources = {});

// The start-up messages.
inline constexpr std::string_view READ_ONLY_LISTER_QUESTION =
    "File Is Read-Only: Edit Your Own Settings Instead?";
inline constexpr std::string_view READ_ONLY_SYSTEM_QUESTION =
    "System Settings Are Read-Only: Edit Your Own Instead?";
inline constexpr std::string_view OVERRIDDEN_NOTICE = "Some Settings Are Overridden By:";

} // namespace luma::setup
