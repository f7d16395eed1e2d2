#include "setup/settings_command.h"

#include <optional>

#include "common/settings_text.h"
#include "common/version.h"
#include "setup/lister_file.h"
#include "setup/lister_name.h"

namespace luma::setup {

namespace {

constexpr std::string_view HELP_TEXT =
    "Usage: lumaset [FILE]                    edit the settings of lister FILE on the screen\n"
    "       lumaset --user | --system         edit your settings file or the system's\n"
    "       lumaset --show FILE               print FILE's settings as name=value lines\n"
    "       lumaset --set NAME=VALUE... FILE  change settings of FILE\n"
    "       lumaset --help | --version\n"
    "\n"
    "FILE is a Lumalister executable (such as lumalst); a name that is not found\n"
    "in the current directory is looked for beside lumaset and on PATH.\n"
    "--user (~/.config/lumalister/lumalst.conf) or --system\n"
    "(/etc/lumalister/lumalst.conf) in place of FILE works on that settings file,\n"
    "laid over the block of the lister found as LUMALST.EXE is.\n"
    "Every line of --show is a valid --set argument, so\n"
    "  lumaset --set $(lumaset --show old/lumalst) new/lumalst\n"
    "carries all settings over. See lumaset(1) for the names and values.\n";

// Exit statuses: a refused setting or file, and a command line that is wrong.
constexpr int REFUSED = 1;
constexpr int WRONG_LINE = 2;

// Leaves the standard output text empty, so a caller that captures the output of --show never
// takes an error for a setting.
CommandOutcome Failure(int status, const std::string& line) {
    return {status, {}, "lumaset: " + line + "\n"};
}

// Finds and opens the lister file as the full-screen program does.
std::optional<CommandOutcome> OpenNamed(const dos::HostView& view, ListerFile& file,
                                        const std::string& name) {
    const std::string_view failed = OpenListerNamed(view, name, file);
    if (!failed.empty()) return Failure(REFUSED, Visible(name) + ": " + std::string(failed));
    return std::nullopt;
}

// Opens the layer the command names; its unusable lines go to `notes`.
std::optional<CommandOutcome> OpenLayerOf(const dos::HostView& view, const SettingsSources& sources,
                                          SettingsLayer layer, LayerFile& file,
                                          std::string& notes) {
    ListerFile base;
    const LayerFailure failed = OpenLayer(view, sources, layer, base, file);
    for (const std::string& message : file.Messages()) notes += "lumaset: " + message + "\n";
    if (failed.Failed()) {
        CommandOutcome outcome =
            Failure(REFUSED, Visible(failed.subject) + ": " + std::string(failed.message));
        outcome.err = notes + outcome.err;
        return outcome;
    }
    return std::nullopt;
}

// Opens what the command names, the lister file or a layer, and runs
// `action` on it; a layer's unusable lines come first on standard error.
template <typename Action>
CommandOutcome OnTarget(const dos::HostView& view, const SetupCommand& command,
                        const SettingsSources& sources, Action action) {
    if (command.layer == SettingsLayer::lister) {
        ListerFile file;
        if (auto failed = OpenNamed(view, file, command.file)) return *failed;
        return action(file, command.file);
    }
    LayerFile file;
    std::string notes;
    if (auto failed = OpenLayerOf(view, sources, command.layer, file, notes)) return *failed;
    CommandOutcome outcome = action(file, file.Path());
    outcome.err = notes + outcome.err;
    return outcome;
}

// Every assignment is checked before anything is written; one refusal leaves
// the file as it was. The block is saved as the menu saves it, but for the
// values the assignments give, which are stored as they say, so that
// --show's lines give another file the very same bytes.
CommandOutcome SetOn(SettingsTarget& target, const std::string& name,
                     const std::vector<std::string>& assignments) {
    SettingsBlock block = AsSaved(target.Block());
    for (const std::string& assignment : assignments) {
        const SettingResult result = ApplySetting(block, assignment, SettingRules::editor);
        if (!result.applied) return Failure(REFUSED, result.reason);
    }
    const SaveStatus saved = target.Save(block, SaveCheck::unchangedSinceRead);
    if (saved != SaveStatus::saved)
        return Failure(REFUSED, Visible(name) + ": " + std::string(SaveMessage(saved)));
    return {};
}

// --user and --system name a settings file where a lister file may stand.
SettingsLayer LayerOption(std::string_view argument) {
    if (argument == "--user") return SettingsLayer::user;
    if (argument == "--system") return SettingsLayer::system;
    return SettingsLayer::lister;
}

// The lister file or the layer that the argument names.
void SetTarget(SetupCommand& command, std::string_view argument) {
    command.layer = LayerOption(argument);
    if (command.layer == SettingsLayer::lister) command.file = argument;
}

SetupCommand Wrong(std::string why) {
    SetupCommand command;
    command.form = CommandForm::wrong;
    command.wrong = std::move(why);
    return command;
}

} // namespace

SetupCommand ParseSetupCommand(const std::vector<std::string_view>& arguments) {
    SetupCommand command;
    if (arguments.empty()) return command;
    const std::string_view first = arguments[0];
    if (first == "--help" || first == "-h") {
        command.form = CommandForm::help;
    } else if (first == "--version") {
        command.form = CommandForm::version;
    } else if (first == "--show") {
        if (arguments.size() != 2) return Wrong("--show takes one lister file, --user or --system");
        command.form = CommandForm::show;
        SetTarget(command, arguments[1]);
        return command;
    } else if (first == "--set") {
        if (arguments.size() < 3)
            return Wrong("--set takes NAME=VALUE... and a lister file, --user or --system");
        command.form = CommandForm::set;
        command.assignments.assign(arguments.begin() + 1, arguments.end() - 1);
        SetTarget(command, arguments.back());
        return command;
    } else if (LayerOption(first) != SettingsLayer::lister) {
        command.layer = LayerOption(first);
    } else if (first.starts_with("--")) {
        return Wrong("unknown option '" + Visible(first) + "'");
    } else {
        command.file = first;
        return command;
    }
    if (arguments.size() > 1) return Wrong(std::string(first) + " takes no argument");
    return command;
}

CommandOutcome RunSetupCommand(const dos::HostView& view, const SetupCommand& command,
                               const SettingsSources& sources) {
    switch (command.form) {
    case CommandForm::help: return {0, std::string(HELP_TEXT), {}};
    case CommandForm::version: return {0, "lumaset " + std::string(VERSION) + "\n", {}};
    case CommandForm::show:
        return OnTarget(view, command, sources, [](SettingsTarget& target, const std::string&) {
            return CommandOutcome{0, SettingsText(target.Block()), {}};
        });
    case CommandForm::set:
        return OnTarget(view, command, sources,
                        [&](SettingsTarget& target, const std::string& name) {
                            return SetOn(target, name, command.assignments);
                        });
    case CommandForm::wrong:
        return Failure(WRONG_LINE, command.wrong + " (lumaset --help shows the usage)");
    case CommandForm::screen: break;
    }
    return {};
}

} // namespace luma::setup
