/*
 * Edits one settings file as differences from the layers beneath it. Open builds those layers
 * first, puts the file's own lines on top, and keeps both blocks and the text it read. Save
 * compares the file with that text, rebuilds it from its current lines and the layers beneath, and
 * remembers the result for the next save. Until Open has found a path, Save answers notOpen.
 */
#include "setup/layer_file.h"

#include <unistd.h>

#include "common/file_replace.h"
#include "common/system.h"

namespace luma::setup {

namespace {

// The XDG rules want the user's own folders private; the system folder is
// read by every user.
constexpr mode_t SETTINGS_FILE_MODE = 0644;
constexpr mode_t USER_FOLDER_MODE = 0700;
constexpr mode_t SYSTEM_FOLDER_MODE = 0755;

// LayerPath returns a reference, so its empty answer must be an object that outlives the call.
const std::string NO_PATH;

} // namespace

const std::string& LayerPath(SettingsLayer layer, const SettingsFilePaths& paths) {
    switch (layer) {
    case SettingsLayer::system: return paths.system;
    case SettingsLayer::user: return paths.user;
    case SettingsLayer::lister: break;
    }
    return NO_PATH;
}

LayerOpenStatus LayerFile::Open(SettingsLayer layer, const SettingsBlock& listerBlock,
                                const SettingsFilePaths& paths) {
    layer_ = layer;
    path_ = LayerPath(layer, paths);
    messages_.clear();
    below_ = listerBlock;
    if (layer == SettingsLayer::user) ApplySettingsFile(below_, paths.system, messages_);
    // Set before the early returns, so Block() still gives the layers below when the file has no
    // place or cannot be read.
    block_ = below_;
    if (path_.empty()) return LayerOpenStatus::noPlace;
    read_ = ReadSettingsFile(path_);
    if (!read_.problem.empty()) {
        messages_.push_back(read_.problem);
        return LayerOpenStatus::cannotRead;
    }
    ApplySettingsText(block_, read_.text, path_, messages_);
    return LayerOpenStatus::opened;
}

SaveStatus LayerFile::Save(const SettingsBlock& block, SaveCheck check) {
    if (path_.empty()) return SaveStatus::notOpen;
    const SettingsFileText now = ReadSettingsFile(path_);
    // Its lines are to be kept: a file that cannot be read is not replaced.
    if (!now.problem.empty()) return SaveFailureOf(now.error);
    // A file created or deleted since the read counts as changed, even when both texts are empty.
    const bool changed = now.exists != read_.exists || now.text != read_.text;
    if (check == SaveCheck::unchangedSinceRead && changed) return SaveStatus::changedOnDisk;
    // Flags of the layers below count as saved, so that a flag byte of 5
    // there and 1 here is no difference to write.
    const std::string text = LayerFileText(now.text, AsSaved(below_), block);
    const mode_t folderMode = layer_ == SettingsLayer::user ? USER_FOLDER_MODE : SYSTEM_FOLDER_MODE;
    const sys::Status replaced = ReplaceFile(path_, text, SETTINGS_FILE_MODE, folderMode);
    if (!replaced.Ok()) return SaveFailureOf(replaced.error);
    read_ = {.exists = true, .text = text};
    block_ = block;
    return SaveStatus::saved;
}

bool LayerWritable(const std::string& path) {
    if (path.empty()) return false;
    std::string at = path;
    for (;;) {
        const sys::Status can = sys::Access(at.c_str(), W_OK);
        if (can.Ok()) return true;
        // Only a missing name moves the test up to its parent: for /a/b/c with just /a present, /a
        // decides.
        if (can.error != ENOENT) return false;
        const auto slash = at.rfind('/');
        if (slash == std::string::npos) return false;
        at = slash == 0 ? "/" : at.substr(0, slash);
    }
}

std::vector<std::string> OverridingFiles(const SettingsBlock& block,
                                         const SettingsFilePaths& paths) {
    std::vector<std::string> found;
    for (const std::string* path : {&paths.system, &paths.user}) {
        const SettingsFileText file = ReadSettingsFile(*path);
        if (!file.exists) continue;
        // Each file starts from a fresh copy, so the user file is judged against `block`, not
        // against what the system file made of it.
        SettingsBlock layered = block;
        std::vector<std::string> unused;
        ApplySettingsText(layered, file.text, *path, unused);
        if (layered != block) found.push_back(*path);
    }
    return found;
}

} // namespace luma::setup
