// What the screen editor and `lumaset --set` change and save: the block
// inside a lister file, or a settings file over it.
#pragma once

#include "common/settings_block.h"
#include "setup/save_status.h"

namespace luma::setup {

class SettingsTarget {
  public:
    virtual ~SettingsTarget() = default;
    // The settings as read, or as last saved.
    virtual const SettingsBlock& Block() const = 0;
    // Saves `block` as it is; with `unchangedSinceRead`, only when what is
    // on disk is still what was read (or last saved).
    virtual SaveStatus Save(const SettingsBlock& block, SaveCheck check) = 0;
};

// The block as Save Settings writes it: every flag byte 0 or 1 and the
// attribute filler at most one character, as the editors store them;
// everything else as it is.
SettingsBlock AsSaved(SettingsBlock block);

// Save Settings: saves the block as saved.
SaveStatus SaveSettings(SettingsTarget& target, const SettingsBlock& block,
                        SaveCheck check = SaveCheck::unchangedSinceRead);

} // namespace luma::setup
