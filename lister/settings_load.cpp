#include "lister/settings_load.h"

#include "common/block_file.h"
#include "dos/self.h"

namespace luma::lister {

SettingsBlock LoadSettingsFrom(const std::string& path) {
    BlockFile file(path, BlockFile::Mode::ReadOnly);
    file.Seek(SETTINGS_OFFSET);
    return ReadSettingsBlock(file);
}

SettingsBlock LoadSettings() {
    return LoadSettingsFrom(dos::OwnExecutablePath());
}

} // namespace luma::lister
