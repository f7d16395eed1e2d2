/*
 * Normalises a copy of the settings and passes it to the target to save, so the caller's block
 * keeps its own bytes.
 */
#include "setup/settings_target.h"

#include <algorithm>

namespace luma::setup {

SettingsBlock AsSaved(SettingsBlock block) {
    for (const SettingField& field : SETTING_FIELDS) {
        std::uint8_t* bytes = &block.defaults[ByteOf(field.first)];
        if (field.kind == SettingKind::flag) {
            // Any nonzero flag becomes 1: a 7 is saved as 1.
            for (std::size_t k = 0; k < field.width; ++k) bytes[k] = bytes[k] == 0 ? 0 : 1;
        } else if (field.kind == SettingKind::filler) {
            bytes[0] = std::min(bytes[0], field.high);
        }
    }
    return block;
}

SaveStatus SaveSettings(SettingsTarget& target, const SettingsBlock& block, SaveCheck check) {
    return target.Save(AsSaved(block), check);
}

} // namespace luma::setup
