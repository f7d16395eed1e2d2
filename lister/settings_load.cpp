#include "lister/settings_load.h"

#include <fcntl.h>

#include "common/block_file.h"
#include "common/system.h"
#include "dos/self.h"

namespace luma::lister {

SettingsBlock LoadSettingsFrom(const std::string& path) {
    const sys::Result<sys::FileDescriptor> opened = sys::Open(path.c_str(), O_RDONLY);
    if (!opened.Ok()) return SettingsBlock{};
    return ReadSettingsBlockAt(opened.value.Get());
}

SettingsBlock LoadSettings() {
    return LoadSettingsFrom(dos::OwnExecutablePath());
}

} // namespace luma::lister
