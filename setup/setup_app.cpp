/*
 * Runs the screen editor: it opens a lister or a settings layer, copies the settings into block_,
 * and shows the menu whose commands open the editors. The editors work on block_ by reference, and
 * save() writes it to the file that layer_ selects, so nothing reaches the disk before a save.
 * Each open editor has a pointer here, which its closing callback clears; the menu returns when
 * all of them are null. RunSetup drives the whole sequence and reports how it ended.
 */
#include "setup/setup_app.h"

#include <memory>
#include <unistd.h>

#include "common/cp437.h"
#include "common/system.h"
#include "setup/color_picker.h"
#include "setup/commands.h"
#include "setup/default_colors.h"
#include "setup/extensions_editor.h"
#include "setup/file_name_dialog.h"
#include "setup/lister_name.h"
#include "setup/menu_dialog.h"
#include "setup/options_dialog.h"
#include "setup/status_hints.h"
#include "setup/title_line.h"
#include "ui/message_box.h"

namespace luma::setup {

SetupApp::SetupApp(ui::Driver& driver, ListerFile& file, const dos::HostView& view,
                   SettingsSources sources)
    : Application(driver, SetupStatusDefs()), file_(file), view_(view),
      sources_(std::move(sources)) {
    const int w = width();
    firstTitle_ =
        insert(std::make_unique<TitleLine>(ui::Rect(0, 0, w, 1), FirstTitleText(), 0x71, 0x74));
    secondTitle_ =
        insert(std::make_unique<TitleLine>(ui::Rect(0, 1, w, 2), SecondTitleText(), 0x70, 0x70));
    setMinimumSize(MINIMUM_SCREEN, "Please make the terminal at least 80 x 25");
}

void SetupApp::resize(ui::Point size) {
    Application::resize(size);
    firstTitle_->setBounds({0, 0, size.x, 1});
    secondTitle_->setBounds({0, 1, size.x, 2});
}

SetupApp::~SetupApp() = default;

bool SetupApp::start(std::string_view argument) {
    std::string name;
    if (!argument.empty()) {
        name = ListerNameFromArgument(argument);
    } else {
        FileNameRecord record = FileNameRecord::From(DEFAULT_LISTER_NAME);
        // Cancelling ends the start without an error box.
        if (executeDialog(MakeFileNameDialog(), &record) == ui::CM_CANCEL) return false;
        // Typed in code page 437; host names (and the command line) are UTF-8.
        name = Cp437ToUtf8(record.Text());
    }
    const std::string_view failed = OpenListerNamed(view_, name, file_);
    if (!failed.empty()) {
        ui::MessageBox(ui::MessageKind::error, failed);
        return false;
    }
    // The notice about overriding files below needs this copy; if the user moves to the user layer
    // instead, startedOn replaces it.
    block_ = file_.Block();
    // Installed by a package manager the lister is not the user's to write.
    if (!sys::Access(file_.Path().c_str(), W_OK).Ok() && !sources_.files.user.empty() &&
        ask(READ_ONLY_LISTER_QUESTION))
        return startedOn(SettingsLayer::user,
                         OpenLayerOver(file_.Block(), sources_, SettingsLayer::user, layerFile_));
    // This only informs: editing the lister goes on, though the listed files take precedence over
    // some of its settings.
    const std::vector<std::string> overriding = OverridingFiles(block_, sources_.files);
    if (!overriding.empty()) {
        std::string notice(OVERRIDDEN_NOTICE);
        for (const std::string& path : overriding) notice += "\n" + path;
        ui::MessageBox(ui::MessageKind::confirm, notice);
    }
    showMenu();
    return true;
}

// A system file that cannot be written may be exchanged for the user's, if there is a place for
// one and the user agrees. Refusing keeps the system layer, which is then opened as asked.
bool SetupApp::startLayer(SettingsLayer layer) {
    if (layer == SettingsLayer::system && !LayerWritable(sources_.files.system) &&
        !sources_.files.user.empty() && ask(READ_ONLY_SYSTEM_QUESTION))
        layer = SettingsLayer::user;
    return startedOn(layer, OpenLayer(view_, sources_, layer, file_, layerFile_));
}

// The layer has been opened by the time this runs, since the callers open it while forming the
// argument. On failure layer_ and block_ stay as they were.
bool SetupApp::startedOn(SettingsLayer layer, const LayerFailure& failed) {
    if (failed.Failed()) {
        ui::MessageBox(ui::MessageKind::error, failed.message);
        return false;
    }
    layer_ = layer;
    block_ = layerFile_.Block();
    showMenu();
    return true;
}

void SetupApp::showMenu() {
    // The desktop takes ownership; menu_ merely points to the dialog, to hide and show it.
    menu_ = desktop()->insert(std::make_unique<MenuDialog>());
}

void SetupApp::handleEvent(ui::Event& ev) {
    Application::handleEvent(ev);
    if (ev.what != ui::EV_COMMAND) return;
    // Kept aside so that the slot branch below does not depend on what clearEvent leaves in the
    // event.
    const std::uint16_t command = ev.command;
    switch (command) {
    case CM_SAVE_SETTINGS:
        clearEvent(ev);
        save();
        break;
    case CM_EXTENSIONS:
        clearEvent(ev);
        openExtensions();
        break;
    case CM_DEFAULT_COLORS:
        clearEvent(ev);
        openDefaultColors();
        break;
    case CM_DEFAULT_OPTIONS:
        clearEvent(ev);
        openOptions();
        break;
    default:
        if (command >= CM_FIRST_SLOT && command <= CM_RESERVED_SLOT) {
            // A slot command is consumed even when it is disabled; it just opens nothing.
            clearEvent(ev);
            if (commandEnabled(command)) editSlot(SlotOfCommand(command));
        }
        break;
    }
}

// Ctrl-C goes to quit() without passing through save().
void SetupApp::previewKey(ui::Event& ev) {
    if (ev.keyCode != ui::KB_CTRL_C) return;
    clearEvent(ev);
    quit();
}

// The colours editor counts as two windows, so closing its preview alone does not bring the menu
// back.
void SetupApp::showMenuIfNoEditor() {
    const bool editorOpen = extensions_ || colorsDialog_ || preview_ || optionsDialog_;
    if (menu_ && !editorOpen) menu_->show();
}

bool SetupApp::bringForward(ui::Window* editor) {
    if (!editor) return false;
    editor->select();
    return true;
}

void SetupApp::save() {
    // An options dialog still open saves what it shows.
    if (optionsDialog_) optionsDialog_->store();
    // The cast gives both branches one type; the two file classes would not convert to each other.
    SettingsTarget& target =
        layer_ == SettingsLayer::lister ? static_cast<SettingsTarget&>(file_) : layerFile_;
    SaveStatus status = SaveSettings(target, block_);
    if (status == SaveStatus::changedOnDisk) {
        // Saving now would undo what was saved meanwhile: only when the user says so.
        if (!ask(CHANGED_ON_DISK_QUESTION)) return;
        // The second attempt is final: whatever it returns is shown, with no further question.
        status = SaveSettings(target, block_, SaveCheck::overwriteChanges);
    }
    ui::MessageBox(status == SaveStatus::saved ? ui::MessageKind::confirm : ui::MessageKind::error,
                   SaveMessage(status));
}

// Only Yes counts as consent; any other way of ending the box is a no.
bool SetupApp::ask(std::string_view question) {
    std::unique_ptr<ui::Dialog> box = ui::MakeQuestionBox(question);
    box->helpCtx = HC_QUESTION;
    return executeDialog(std::move(box), nullptr) == ui::CM_YES;
}

void SetupApp::editorClosed(ui::Window* window) {
    if (window == extensions_) extensions_ = nullptr;
    if (window == colorsDialog_) colorsDialog_ = nullptr;
    if (window == preview_) preview_ = nullptr;
    if (window == optionsDialog_) optionsDialog_ = nullptr;
    showMenuIfNoEditor();
}

void SetupApp::openExtensions() {
    if (bringForward(extensions_)) return;
    if (menu_) menu_->hide();
    // The callback reads extensions_ when the editor closes, not now, when the pointer is not yet
    // set. openOptions relies on the same.
    extensions_ = static_cast<ExtensionsEditor*>(insertWindow(
        std::make_unique<ExtensionsEditor>(block_, [this] { editorClosed(extensions_); })));
}

void SetupApp::openDefaultColors() {
    // The dialog may stand alone, its preview closed: it is the editor then.
    if (bringForward(colorsDialog_ ? static_cast<ui::Window*>(colorsDialog_) : preview_)) return;
    if (menu_) menu_->hide();
    // One callback serves both windows, so each has to say which one closed.
    auto closed = [this](ui::Window* w) { editorClosed(w); };
    preview_ =
        static_cast<ColorPreview*>(insertWindow(std::make_unique<ColorPreview>(block_, closed)));
    colorsDialog_ = static_cast<DefaultColorsDialog*>(
        insertWindow(std::make_unique<DefaultColorsDialog>(closed)));
    // Done last because it needs both windows. editSlot later gets the preview from the dialog,
    // not from preview_.
    preview_->pair(*colorsDialog_);
}

void SetupApp::openOptions() {
    if (bringForward(optionsDialog_)) return;
    if (menu_) menu_->hide();
    optionsDialog_ = static_cast<OptionsDialog*>(insertWindow(
        std::make_unique<OptionsDialog>(block_, [this] { editorClosed(optionsDialog_); })));
}

// Edits one colour slot in block_ with the colours dialog out of the way. The focused window is
// tried first, then the dialog on record; with neither, the command does nothing.
void SetupApp::editSlot(int slot) {
    // The slot buttons belong to the focused colours dialog.
    auto* dialog = dynamic_cast<DefaultColorsDialog*>(desktop()->current());
    if (!dialog) dialog = colorsDialog_;
    if (!dialog) return;
    dialog->hide();
    ColorPreview* preview = dialog->preview();
    RunPicker(*this, MakeSlotPicker(block_, slot, preview));
    // The picker changes block_, so the preview is drawn again from it. The dialog may have no
    // preview, its window having been closed.
    if (preview) preview->drawView();
    dialog->show();
}

RunEnd RunSetup(ui::Driver& driver, ListerFile& file, const dos::HostView& view,
                std::string_view argument, SettingsLayer layer, const SettingsSources& sources) {
    const ui::Point size = driver.size();
    // Checked before the application exists, and one short side is enough: 79 x 30 is refused. The
    // message travels back in RunEnd because the caller can print it only once the screen is
    // restored.
    if (size.x < MINIMUM_SCREEN.x || size.y < MINIMUM_SCREEN.y)
        return {1, "the terminal is " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                       "; it must be at least 80 x 25"};
    SetupApp app(driver, file, view, sources);
    const bool started =
        layer == SettingsLayer::lister ? app.start(argument) : app.startLayer(layer);
    // A start that was cancelled or failed never enters the event loop, but still passes through
    // the checks below.
    if (started) app.run();
    RunEnd end;
    // This replaces the whole result, file messages included, so they must be filled in after it.
    if (app.inputGone()) end = {1, "the terminal is gone; changes not saved are lost", {}};
    end.fileMessages = app.fileMessages();
    return end;
}

} // namespace luma::setup
