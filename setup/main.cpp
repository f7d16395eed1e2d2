// lumaset: edits the settings block inside a lister executable.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "dos/host_view.h"
#include "setup/lister_file.h"
#include "setup/settings_command.h"
#include "setup/setup_app.h"
#include "ui/ncurses_driver.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const luma::setup::SetupCommand command = luma::setup::ParseSetupCommand(arguments);
    // The drive table and the working directory, taken once for the run.
    const luma::dos::HostView view = luma::dos::HostView::FromHost();
    if (command.form != luma::setup::CommandForm::screen) {
        const luma::setup::CommandOutcome outcome = luma::setup::RunSetupCommand(view, command);
        std::fputs(outcome.out.c_str(), stdout);
        std::fputs(outcome.err.c_str(), stderr);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? outcome.status : 1;
    }
    luma::setup::ListerFile file;
    luma::setup::RunEnd end;
    {
        std::string error;
        auto driver = luma::ui::NcursesDriver::open(&error);
        if (!driver) {
            std::fprintf(stderr, "lumaset: %s\n", error.c_str());
            return 1;
        }
        end = luma::setup::RunSetup(*driver, file, view, command.file);
    } // the driver restores the screen here
    file.Close();
    // The screen is back: the reason for an end that is not the user's.
    if (!end.message.empty()) std::fprintf(stderr, "lumaset: %s\n", end.message.c_str());
    return end.status;
}
