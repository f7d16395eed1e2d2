// The settings block of this run, read from the lister's own executable.
#pragma once

#include <optional>
#include <string>

#include "common/settings_block.h"

namespace luma::lister {

// Opens the file read-only (a running executable cannot be opened for
// writing, and the lister never writes it), seeks SETTINGS_OFFSET and reads
// the three parts. A part that cannot be read, and every part after it, is
// the shipped part: never zeros. Nothing is reported.
SettingsBlock LoadSettingsFrom(const std::string& path);

// The block from the running program's loaded image, where a loaded segment
// maps its file bytes and the signature stands ahead of it.
std::optional<SettingsBlock> LoadSettingsFromImage();

// The block of this run: from the loaded image, else from the running
// executable's file.
SettingsBlock LoadSettings();

} // namespace luma::lister
