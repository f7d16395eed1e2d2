// Changes fields of the settings block inside a lister file, for tests and
// benchmarks that need a lister copy with other defaults:
//   set_settings FILE [zero] [FIELD=VALUE ...]
// "zero" clears all 197 bytes first; FIELD is a defaults field name or
// "extColorN"/"extTextN" (N = 1..30); VALUE is decimal, 0x-hex or (for
// texts) the text itself.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/block_file.h"
#include "common/settings_block.h"

namespace {

struct Field {
    const char* name;
    luma::DefaultsByte byte;
};

constexpr Field FIELDS[] = {
    {"defaultColor", luma::defaultColor},
    {"boxBorderColor", luma::boxBorderColor},
    {"fileLengthColor", luma::fileLengthColor},
    {"normalTextColor", luma::normalTextColor},
    {"highText1Color", luma::highText1Color},
    {"highText2Color", luma::highText2Color},
    {"directoryColor", luma::directoryColor},
    {"timeColor", luma::timeColor},
    {"dateColor", luma::dateColor},
    {"attributeColor", luma::attributeColor},
    {"hiddenColor", luma::hiddenColor},
    {"systemColor", luma::systemColor},
    {"statusNormColor", luma::statusNormColor},
    {"statusHighColor", luma::statusHighColor},
    {"reservedColor", luma::reservedColor},
    {"reviewMode", luma::reviewMode},
    {"autoReviewTimeout", luma::autoReviewTimeout},
    {"clearScreen", luma::clearScreen},
    {"twoColumnsForDateSort", luma::twoColumnsForDateSort},
    {"showHidden", luma::showHidden},
    {"pauseEachScreen", luma::pauseEachScreen},
    {"directoriesFirst", luma::directoriesFirst},
    {"megabyteSizes", luma::megabyteSizes},
    {"showTotals", luma::showTotals},
    {"showVolumeLabel", luma::showVolumeLabel},
    {"listOrder", luma::listOrder},
    {"defaultSort", luma::defaultSort},
    {"defaultColumns", luma::defaultColumns},
    {"reviewTimeout", luma::reviewTimeout},
    {"attributeFillerLength", luma::attributeFiller},
};

bool Apply(luma::SettingsBlock& block, std::string_view assignment) {
    const auto eq = assignment.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string name(assignment.substr(0, eq));
    const std::string value(assignment.substr(eq + 1));
    if (name.rfind("extText", 0) == 0) {
        int n = std::atoi(name.c_str() + 7);
        if (n < 1 || n > 30) return false;
        block.SetExtensionText(static_cast<std::size_t>(n - 1), value);
        return true;
    }
    if (name == "attributeFiller") {
        block[luma::attributeFiller] = value.empty() ? 0 : 1;
        block[luma::attributeFiller + 1] = value.empty() ? 0 : static_cast<std::uint8_t>(value[0]);
        return true;
    }
    char* end = nullptr;
    const unsigned long number = std::strtoul(value.c_str(), &end, 0);
    if (value.empty() || *end != '\0' || number > 255) return false;
    const auto byte = static_cast<std::uint8_t>(number);
    if (name.rfind("extColor", 0) == 0) {
        int n = std::atoi(name.c_str() + 8);
        if (n < 1 || n > 30) return false;
        block.extensionColors[static_cast<std::size_t>(n - 1)] = byte;
        return true;
    }
    for (const Field& field : FIELDS) {
        if (name == field.name) {
            block[field.byte] = byte;
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: set_settings FILE [zero] [FIELD=VALUE ...]\n");
        return 2;
    }
    luma::BlockFile file(argv[1], luma::BlockFile::Mode::ReadWrite);
    file.Seek(luma::SETTINGS_OFFSET);
    luma::SettingsBlock block = luma::ReadSettingsBlock(file);
    if (file.Failed()) {
        std::fprintf(stderr, "set_settings: %s: cannot read the settings block\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        if (std::string_view(argv[i]) == "zero") {
            block = luma::SettingsBlock{};
        } else if (!Apply(block, argv[i])) {
            std::fprintf(stderr, "set_settings: bad assignment: %s\n", argv[i]);
            return 2;
        }
    }
    file.Seek(luma::SETTINGS_OFFSET);
    if (!luma::WriteSettingsBlock(file, block)) {
        std::fprintf(stderr, "set_settings: %s: write failed\n", argv[1]);
        return 1;
    }
    return 0;
}
