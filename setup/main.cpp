// lumaset: edits the settings block inside a lister executable.
#include <cerrno>
#include <cstdio>
#include <cstring>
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
    const luma::setup::SettingsSources sources{luma::SettingsFilePathsFromEnvironment()};
    if (command.form != luma::setup::CommandForm::screen) {
        const luma::setup::CommandOutcome outcome =
            luma::setup::RunSetupCommand(view, command, sources);
        std::fputs(outcome.out.c_str(), stdout);
        // Output that did not arrive (a full disk, say) is said, not only an exit status.
        const bool written = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
        const int writeError = errno;
        std::fputs(outcome.err.c_str(), stderr);
        if (!written) {
            std::fprintf(stderr, "lumaset: cannot write to standard output: %s\n",
                         std::strerror(writeError));
            return 1;
        }
        return outcome.status;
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
        end = luma::setup::RunSetup(*driver, file, view, command.file, command.layer, sources);
    } // the driver restores the screen here
    file.Close();
    for (const std::string& line : end.fileMessages)
        std::fprintf(stderr, "lumaset: %s\n", line.c_str());
    // The screen is back: the reason for an end that is not the user's.
    if (!end.message.empty()) std::fprintf(stderr, "lumaset: %s\n", end.message.c_str());
    return end.status;
}
