#include "lister/entry_format.h"

#include "lister/text_utils.h"

namespace luma::lister {

namespace {
constexpr std::size_t BASE_MAX = 8;
constexpr std::size_t EXTENSION_MAX = 3;
constexpr double MEGABYTE = 1048576.0;
} // namespace

EntryName SplitEntryName(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos || dot == 0) return {name.substr(0, BASE_MAX), {}};
    return {name.substr(0, std::min(dot, BASE_MAX)), name.substr(dot + 1, EXTENSION_MAX)};
}

std::string SizeText(std::int64_t size, bool megabyteSizes) {
    const std::int64_t plainLimit = megabyteSizes ? 999999 : 9999999;
    if (size <= plainLimit) return std::to_string(size);
    std::string text = RealText(static_cast<double>(size) / MEGABYTE, 0, 1);
    text += "mb";
    return text;
}

std::string AttributeText(std::uint8_t attribute, std::string_view filler) {
    std::string text;
    for (int i = 0; i < 4; ++i) text += filler;
    constexpr struct {
        std::uint8_t bit;
        char letter;
    } marks[] = {
        {ATTR_ARCHIVE, 'A'}, {ATTR_READ_ONLY, 'R'}, {ATTR_HIDDEN, 'H'}, {ATTR_SYSTEM, 'S'}};
    for (std::size_t i = 0; i < 4 && i < text.size(); ++i)
        if ((attribute & marks[i].bit) != 0) text[i] = marks[i].letter;
    return text;
}

std::string ZeroPadded(int value, int n) {
    std::string text(static_cast<std::size_t>(n), '0');
    unsigned v = static_cast<unsigned>(value < 0 ? -value : value);
    for (int i = n - 1; i >= 0; --i, v /= 10)
        text[static_cast<std::size_t>(i)] = char('0' + v % 10);
    return text;
}

std::string DateText(std::uint32_t dateTime) {
    const std::uint32_t date = dateTime >> 16;
    const int year = static_cast<int>(date >> 9) + 1980;
    std::string text = ZeroPadded(static_cast<int>((date >> 5) & 0x0F), 2);
    text += '-';
    text += ZeroPadded(static_cast<int>(date & 0x1F), 2);
    text += '-';
    text += ZeroPadded(year, 2);
    return text;
}

std::string TimeText(std::uint32_t dateTime) {
    const std::uint32_t time = dateTime & 0xFFFF;
    std::string text = ZeroPadded(static_cast<int>(time >> 11), 2);
    text += ':';
    text += ZeroPadded(static_cast<int>((time >> 5) & 0x3F), 2);
    return text;
}

std::uint8_t EntryColor(const EntryRecord& entry, const SettingsBlock& settings) {
    const bool hidden = (entry.attribute & ATTR_HIDDEN) != 0;
    if (entry.IsDirectory()) return settings[hidden ? hiddenColor : directoryColor];
    if ((entry.attribute & ATTR_SYSTEM) != 0) return settings[systemColor];
    if (hidden) return settings[hiddenColor];
    return settings.ExtensionColor(SplitEntryName(entry.Name()).extension);
}

int EntryWidth(int columns) {
    switch (columns) {
    case 2: return 39;
    case 3: return 25;
    case 6: return 12;
    default: return 19;
    }
}

std::string RuleLine(int columns, std::uint8_t joint) {
    const auto rule = static_cast<char>(RULE_CHAR);
    const std::size_t width = static_cast<std::size_t>(EntryWidth(columns));
    std::string line;
    for (int k = 0; k < columns; ++k) {
        if (k > 0) line += static_cast<char>(joint);
        line.append(width, rule);
    }
    // The last run of the three-column rule is one longer than an entry.
    if (columns == 3) line += rule;
    return line;
}

} // namespace luma::lister
