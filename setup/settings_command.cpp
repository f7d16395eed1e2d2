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
    "       lumaset --show FILE               print FILE's settings as name=value lines\n"
    "       lumaset --set NAME=VALUE... FILE  change settings of FILE\n"
    "       lumaset --help | --version\n"
    "\n"
    "FILE is a Lumalister executable (such as lumalst); a name that is not found\n"
    "in the current directory is looked for beside lumaset and on PATH.\n"
    "Every line of --show is a valid --set argument, so\n"
    "  lumaset --set $(lumaset --show old/lumalst) new/lumalst\n"
    "carries all settings over. See lumaset(1) for the names and values.\n";

// Exit statuses: a refused setting or file, and a command line that is wrong.
constexpr int REFUSED = 1;
constexpr int WRONG_LINE = 2;

CommandOutcome Failure(int status, const std::string& line) {
    return {status, {}, "lumaset: " + line + "\n"};
}

// Finds and opens the lister file as the full-screen program does.
std::optional<CommandOutcome> OpenNamed(const dos::HostView& view, ListerFile& file,
                                        const std::string& name) {
    const std::optional<std::string> host = FindListerFile(view, name);
    if (!host) return Failure(REFUSED, Visible(name) + ": File Not Found!");
    const OpenStatus opened = file.Open(*host);
    if (opened != OpenStatus::opened)
        return Failure(REFUSED, Visible(name) + ": " + std::string(OpenMessage(opened)));
    return std::nullopt;
}

CommandOutcome Show(const dos::HostView& view, const std::string& name) {
    ListerFile file;
    if (auto failed = OpenNamed(view, file, name)) return *failed;
    return {0, SettingsText(file.Block()), {}};
}

// Every assignment is checked before anything is written; one refusal leaves
// the file as it was. The block is saved as the menu saves it, but for the
// values the assignments give, which are stored as they say, so that
// --show's lines give another file the very same bytes.
CommandOutcome Set(const dos::HostView& view, const std::string& name,
                   const std::vector<std::string>& assignments) {
    ListerFile file;
    if (auto failed = OpenNamed(view, file, name)) return *failed;
    SettingsBlock block = AsSaved(file.Block());
    for (const std::string& assignment : assignments) {
        const SettingResult result = ApplySetting(block, assignment, SettingRules::editor);
        if (!result.applied) return Failure(REFUSED, result.reason);
    }
    const SaveStatus saved = file.Write(block);
    if (saved != SaveStatus::saved)
        return Failure(REFUSED, Visible(name) + ": " + std::string(SaveMessage(saved)));
    return {};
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
        if (arguments.size() != 2) return Wrong("--show takes one lister file");
        command.form = CommandForm::show;
        command.file = arguments[1];
        return command;
    } else if (first == "--set") {
        if (arguments.size() < 3) return Wrong("--set takes NAME=VALUE... and a lister file");
        command.form = CommandForm::set;
        command.assignments.assign(arguments.begin() + 1, arguments.end() - 1);
        command.file = arguments.back();
        return command;
    } else if (first.starts_with("--")) {
        return Wrong("unknown option '" + Visible(first) + "'");
    } else {
        command.file = first;
        return command;
    }
    if (arguments.size() > 1) return Wrong(std::string(first) + " takes no argument");
    return command;
}

CommandOutcome RunSetupCommand(const dos::HostView& view, const SetupCommand& command) {
    switch (command.form) {
    case CommandForm::help: return {0, std::string(HELP_TEXT), {}};
    case CommandForm::version: return {0, "lumaset " + std::string(VERSION) + "\n", {}};
    case CommandForm::show: return Show(view, command.file);
    case CommandForm::set: return Set(view, command.file, command.assignments);
    case CommandForm::wrong:
        return Failure(WRONG_LINE, command.wrong + " (lumaset --help shows the usage)");
    case CommandForm::screen: break;
    }
    return {};
}

} // namespace luma::setup
