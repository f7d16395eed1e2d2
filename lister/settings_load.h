// The settings block of this run, read from the lister's own executable.
#pragma once

#include <string>

#include "common/settings_block.h"

namespace luma::lister {

// Opens the file read-only (a running executable cannot be opened for
// writing, and the lister never writes it), seeks SETTINGS_OFFSET and reads
// the three parts. Whatever cannot be read is zeros; nothing is reported.
SettingsBlock LoadSettingsFrom(const std::string& path);

// The same from the running executable.
SettingsBlock LoadSettings();

} // namespace luma::lister
