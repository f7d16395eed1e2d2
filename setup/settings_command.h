// lumaset's command lines that work without the full screen: the help text,
// the version, and the settings shown or changed as name=value lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dos/host_view.h"
#include "setup/layer_file.h"
#include "setup/open_layer.h"

namespace luma::setup {

enum class CommandForm { screen, help, version, show, set, wrong };

struct SetupCommand {
    CommandForm form = CommandForm::screen;
    std::string file; // screen (may be empty), show, set
    // --user or --system in place of the file: that settings file is edited.
    SettingsLayer layer = SettingsLayer::lister;
    std::vector<std::string> assignments; // set
    std::string wrong;                    // wrong: why the line was refused
};

SetupCommand ParseSetupCommand(const std::vector<std::string_view>& arguments);

// The outcome of a command that is not `screen`: the exit status and what
// goes to standard output and to standard error.
struct [[nodiscard]] CommandOutcome {
    int status = 0;
    std::string out;
    std::string err;
};

// Lister files are named through `view`; the settings files are those of
// `sources` (none without).
CommandOutcome RunSetupCommand(const dos::HostView& view, const SetupCommand& command,
                               const SettingsSources& sources = {});

} // namespace luma::setup
