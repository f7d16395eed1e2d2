// The settings block as name=value text: for any 197 bytes, every line shown
// is one shell word, and putting the lines back into another block, with the
// rules that `lumaset --set` and the settings files apply, gives the very
// same bytes; any assignment is either taken or refused with a one-line
// reason and the block left as it was.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "common/settings_block.h"
#include "common/settings_text.h"
#include "fuzz/property.h"

namespace {

using luma::fuzz::Require;
using luma::fuzz::Show;

bool OneShellWord(std::string_view line) {
    return std::none_of(line.begin(), line.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b <= 0x20 || b >= 0x7F || c == '*' || c == '?' || c == '[' || c == ']';
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luma::fuzz::Input input(data, size);
    std::array<std::uint8_t, luma::SETTINGS_SIZE> bytes{};
    for (std::uint8_t& b : bytes) b = input.Byte();
    const luma::SettingsBlock block = luma::SettingsBlock::FromBytes(bytes.data());
    const std::string text = luma::SettingsText(block);

    // Onto a block that differs from it in every byte: nothing of the
    // block the lines go into may show through.
    std::array<std::uint8_t, luma::SETTINGS_SIZE> other{};
    std::transform(bytes.begin(), bytes.end(), other.begin(),
                   [](std::uint8_t b) { return static_cast<std::uint8_t>(~b); });
    luma::SettingsBlock back = luma::SettingsBlock::FromBytes(other.data());
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line(text.data() + start, end - start);
        Require(OneShellWord(line), "every line is one shell word", [&] { return Show(line); });
        const luma::SettingResult result = luma::ApplySetting(back, line);
        Require(result.applied, "every line shown is taken back",
                [&] { return Show(line) + ": " + result.reason; });
        start = end + 1;
    }
    Require(back.Bytes() == block.Bytes(), "the lines put back give the same bytes",
            [&] { return luma::SettingsText(back); });

    const std::string_view assignment = input.Take(input.Left());
    luma::SettingsBlock changed = block;
    const luma::SettingResult result = luma::ApplySetting(changed, assignment);
    if (!result.applied) {
        Require(changed == block, "a refused assignment leaves the block",
                [&] { return Show(assignment); });
        Require(!result.reason.empty() && result.reason.find('\n') == std::string::npos,
                "a refusal says why in one line", [&] { return Show(result.reason); });
    }
    return 0;
}
