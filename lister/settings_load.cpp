#include "lister/settings_load.h"

#include <algorithm>
#include <fcntl.h>

#include "common/block_file.h"
#include "common/system.h"
#include "dos/self.h"

namespace luma::lister {

// A part that cannot be read whole, and every part after it, keep the
// shipped contents: a lister without readable settings still shows its
// colours.
SettingsBlock LoadSettingsFrom(const std::string& path) {
    const sys::Result<sys::FileDescriptor> opened = sys::Open(path.c_str(), O_RDONLY);
    if (!opened.Ok()) return ShippedSettings();
    return ReadSettingsBlockAt(opened.value.Get(), ShippedSettings());
}

std::optional<SettingsBlock> LoadSettingsFromImage() {
    const auto image = dos::OwnImageBytes(SIGNATURE_OFFSET, SIGNATURE_SIZE + SETTINGS_SIZE);
    // Without the signature the image holds no placed block (a program that
    // was not built as the lister).
    if (!image || !std::equal(SETTINGS_SIGNATURE.begin(), SETTINGS_SIGNATURE.end(), image->data()))
        return std::nullopt;
    return SettingsBlock::FromBytes(image->data() + SIGNATURE_SIZE);
}

SettingsBlock LoadSettings() {
    // The loaded image is the file's bytes, and needs no read permission:
    // an execute-only lister still finds its own settings.
    if (const auto block = LoadSettingsFromImage()) return *block;
    return LoadSettingsFrom(dos::OwnExecutablePath());
}

} // namespace luma::lister
