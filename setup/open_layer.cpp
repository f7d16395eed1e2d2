/*
 * Opens a lister by name, or a settings file over a lister's block, and reports each result as
 * error box text that is empty on success. A layer needs the lister's block first, so OpenLayer
 * stops at the lister when that cannot be opened and leaves the settings file untried.
 */
#include "setup/open_layer.h"

namespace luma::setup {

std::string_view OpenListerNamed(const dos::HostView& view, std::string_view name,
                                 ListerFile& file) {
    const std::optional<std::string> host = FindListerFile(view, name);
    if (!host) return "File Not Found!";
    return OpenMessage(file.Open(*host));
}

LayerFailure OpenLayer(const dos::HostView& view, const SettingsSources& sources,
                       SettingsLayer layer, ListerFile& base, LayerFile& file) {
    const std::string_view failed = OpenListerNamed(view, sources.baseLister, base);
    if (!failed.empty()) return {sources.baseLister, failed};
    return OpenLayerOver(base.Block(), sources, layer, file);
}

LayerFailure OpenLayerOver(const SettingsBlock& listerBlock, const SettingsSources& sources,
                           SettingsLayer layer, LayerFile& file) {
    switch (file.Open(layer, listerBlock, sources.files)) {
    case LayerOpenStatus::opened: return {};
    case LayerOpenStatus::noPlace:
        // The subject here is the command line option, where the read failure below names the
        // settings file's path.
        return {layer == SettingsLayer::user ? "--user" : "--system",
                "No Place For The Settings File!"};
    case LayerOpenStatus::cannotRead:
        return {LayerPath(layer, sources.files), OpenMessage(OpenStatus::cannotRead)};
    }
    return {};
}

} // namespace luma::setup
