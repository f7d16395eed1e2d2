// lumaset: edits the settings block inside a lister executable.
#include <cstdio>
#include <string>

#include "setup/lister_file.h"
#include "setup/setup_app.h"
#include "ui/ncurses_driver.h"

int main(int argc, char** argv) {
    luma::setup::ListerFile file;
    {
        std::string error;
        auto driver = luma::ui::NcursesDriver::open(&error);
        if (!driver) {
            std::fprintf(stderr, "lumaset: %s\n", error.c_str());
            return 0;
        }
        luma::setup::RunSetup(*driver, file, argc > 1 ? argv[1] : "");
    } // the driver restores the screen here
    file.Close();
    return 0;
}
