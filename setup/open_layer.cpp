#include "setup/open_layer.h"

namespace luma::setup {

LayerFailure OpenLayer(const dos::HostView& view, const SettingsSources& sources,
                       SettingsLayer layer, ListerFile& base, LayerFile& file) {
    const std::optional<std::string> host = FindListerFile(view, sources.baseLister);
    if (!host) return {sources.baseLister, "File Not Found!"};
    const OpenStatus opened = base.Open(*host);
    if (opened != OpenStatus::opened) return {sources.baseLister, OpenMessage(opened)};
    return OpenLayerOver(base.Block(), sources, layer, file);
}

LayerFailure OpenLayerOver(const SettingsBlock& listerBlock, const SettingsSources& sources,
                           SettingsLayer layer, LayerFile& file) {
    switch (file.Open(layer, listerBlock, sources.files)) {
    case LayerOpenStatus::opened: return {};
    case LayerOpenStatus::noPlace:
        return {layer == SettingsLayer::user ? "--user" : "--system",
                "No Place For The Settings File!"};
    case LayerOpenStatus::cannotRead:
        return {LayerPath(layer, sources.files), OpenMessage(OpenStatus::cannotRead)};
    }
    return {};
}

} // namespace luma::setup
