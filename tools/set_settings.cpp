// Changes fields of the settings block inside a lister file, for tests and
// benchmarks that need a lister copy with other defaults:
//   set_settings FILE [zero] [NAME=VALUE ...]
// "zero" clears all 197 bytes first. NAME=VALUE is the text form that
// `lumaset --show` prints; unlike `lumaset --set`, any byte value is taken
// (a flag byte may be given as a number, a choice byte beyond its buttons),
// and the file is not checked to be a lister.
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <string_view>

#include "common/block_file.h"
#include "common/settings_block.h"
#include "common/settings_text.h"
#include "common/system.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: set_settings FILE [zero] [NAME=VALUE ...]\n");
        return 2;
    }
    const luma::sys::Result<luma::sys::FileDescriptor> file = luma::sys::Open(argv[1], O_RDWR);
    const std::optional<luma::SettingsBlock> read =
        file.Ok() ? luma::ReadWholeSettingsBlockAt(file.value.Get()) : std::nullopt;
    if (!read) {
        std::fprintf(stderr, "set_settings: %s: cannot read the settings block\n", argv[1]);
        return 1;
    }
    luma::SettingsBlock block = *read;
    for (int i = 2; i < argc; ++i) {
        if (std::string_view(argv[i]) == "zero") {
            block = luma::SettingsBlock{};
            continue;
        }
        const luma::SettingResult result =
            luma::ApplySetting(block, argv[i], luma::SettingRules::anyByte);
        if (!result.applied) {
            std::fprintf(stderr, "set_settings: %s\n", result.reason.c_str());
            return 2;
        }
    }
    if (!luma::WriteSettingsBlockAt(file.value.Get(), block).Ok()) {
        std::fprintf(stderr, "set_settings: %s: write failed\n", argv[1]);
        return 1;
    }
    return 0;
}
