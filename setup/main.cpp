// lumaset: edits the settings block inside a lister executable.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "setup/lister_file.h"
#include "setup/settings_command.h"
#include "setup/setup_app.h"
#include "ui/ncurses_driver.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const luma::setup::SetupCommand command = luma::setup::ParseSetupCommand(arguments);
    if (command.form != luma::setup::CommandForm::Screen) {
        const luma::setup::CommandOutcome outcome = luma::setup::RunSetupCommand(command);
        std::fputs(outcome.out.c_str(), stdout);
        std::fputs(outcome.err.c_str(), stderr);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? outcome.status : 1;
    }
    luma::setup::ListerFile file;
    {
        std::string error;
        auto driver = luma::ui::NcursesDriver::open(&error);
        if (!driver) {
            std::fprintf(stderr, "lumaset: %s\n", error.c_str());
            return 0;
        }
        luma::setup::RunSetup(*driver, file, command.file);
    } // the driver restores the screen here
    file.Close();
    return 0;
}
