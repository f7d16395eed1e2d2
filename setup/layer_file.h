// A settings file edited as a layer over the lister's block: the system
// file (/etc/lumalister/lumalst.conf) or the user's. What the layer gives is
// the block of the layers below with the file's lines applied; a save
// rewrites the file to hold only the settings that differ from the layers
// below, keeping every other line, and replaces it whole. A save checks
// first that the file still holds the text that was read (or last saved).
#pragma once

#include <string>
#include <vector>

#include "common/settings_block.h"
#include "common/settings_file.h"
#include "setup/settings_target.h"

namespace luma::setup {

// Which settings the editor works on: the lister's own block, or one of
// the two settings files over it.
enum class SettingsLayer { lister, system, user };

// The file of a layer; empty for the lister's own block or a file that
// has no place (the user's when HOME is not an absolute path).
const std::string& LayerPath(SettingsLayer layer, const SettingsFilePaths& paths);

enum class [[nodiscard]] LayerOpenStatus{
    opened,
    noPlace,    // the layer has no file to edit
    cannotRead, // the file exists and cannot be read: a save would lose it
};

class LayerFile : public SettingsTarget {
  public:
    // Reads the system or user layer over `listerBlock`; the user layer
    // has the system file below it. Lines that cannot be used, in this
    // file or below, are kept as messages.
    LayerOpenStatus Open(SettingsLayer layer, const SettingsBlock& listerBlock,
                         const SettingsFilePaths& paths);
    const std::string& Path() const { return path_; }
    // What the layer gives, and what the layers below it give.
    const SettingsBlock& Block() const override { return block_; }
    const SettingsBlock& Below() const { return below_; }
    // "PATH:LINE: REASON" for each line skipped, "cannot read ..." for a
    // file below that cannot be read.
    const std::vector<std::string>& Messages() const { return messages_; }

    SaveStatus Save(const SettingsBlock& block, SaveCheck check) override;

  private:
    SettingsLayer layer_ = SettingsLayer::lister;
    std::string path_;
    SettingsBlock below_;
    SettingsBlock block_;
    SettingsFileText read_; // the file as read or last saved
    std::vector<std::string> messages_;
};

// Whether this process may save the layer's file: the file itself when it
// exists, else the nearest folder on its way that does.
bool LayerWritable(const std::string& path);

// The settings files (system, then user) that change part of `block`:
// those that exist and whose lines give another block.
std::vector<std::string> OverridingFiles(const SettingsBlock& block,
                                         const SettingsFilePaths& paths);

} // namespace luma::setup
