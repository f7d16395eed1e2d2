// Opening the settings a run edits: a lister file by its name, or a
// settings file laid over the block of the base lister.
#pragma once

#include <string>
#include <string_view>

#include "common/settings_file.h"
#include "dos/host_view.h"
#include "setup/layer_file.h"
#include "setup/lister_file.h"
#include "setup/lister_name.h"

namespace luma::setup {

// Where the settings are: the two settings files, and the lister whose
// block a layer is laid over (found as a lister FILE is: here, beside the
// setup program, on PATH).
struct SettingsSources {
    SettingsFilePaths files;
    std::string baseLister = std::string(DEFAULT_LISTER_NAME);
};

// Empty when the layer is open; else what failed (the lister's name or the
// settings file) and the error box text.
struct [[nodiscard]] LayerFailure {
    std::string subject;
    std::string_view message;
    bool Failed() const { return !message.empty(); }
};

// Finds the lister `name` names (as FindListerFile does) and opens it into
// `file`: empty, or the error box text.
std::string_view OpenListerNamed(const dos::HostView& view, std::string_view name,
                                 ListerFile& file);

// Opens the base lister into `base` and the layer over its block into `file`.
LayerFailure OpenLayer(const dos::HostView& view, const SettingsSources& sources,
                       SettingsLayer layer, ListerFile& base, LayerFile& file);

// Opens the layer over a block already read.
LayerFailure OpenLayerOver(const SettingsBlock& listerBlock, const SettingsSources& sources,
                           SettingsLayer layer, LayerFile& file);

} // namespace luma::setup
