#include "common/settings_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <optional>

#include "common/cp437.h"

namespace luma {

namespace {

constexpr std::string_view EXTENSION_NAME = "extension";

// Bytes a shell passes on unchanged inside an unquoted word from a command
// substitution: no blank, no pattern character, no escape.
bool PlainByte(unsigned char c) {
    return c > 0x20 && c < 0x7F && c != '\\' && c != '*' && c != '?' && c != '[' && c != ']';
}

std::string Hex(std::uint8_t byte) {
    char text[5];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// The field's bytes as they are stored: "bytes:" and two hex digits a byte.
// The form of every value that has no other text.
constexpr std::string_view RAW_PREFIX = "bytes:";

std::string Raw(const std::uint8_t* bytes, std::size_t count) {
    std::string text(RAW_PREFIX);
    for (std::size_t i = 0; i < count; ++i) text += Hex(bytes[i]).substr(2);
    return text;
}

// Reads a value of the raw form into `bytes` (`count` of them).
bool FromRaw(std::string_view text, std::uint8_t* bytes, std::size_t count) {
    if (text.substr(0, RAW_PREFIX.size()) != RAW_PREFIX) return false;
    text.remove_prefix(RAW_PREFIX.size());
    std::uint8_t read[EXTENSION_TEXT_MAX + 1]; // the widest value: an extension entry
    if (text.size() != 2 * count || count > std::size(read)) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const auto [end, error] =
            std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, read[i], 16);
        if (error != std::errc() || end != text.data() + 2 * i + 2) return false;
    }
    std::copy(read, read + count, bytes);
    return true;
}

// `text` with each byte that `plain` refuses written as \xHH, a backslash as \\.
template <typename Plain> std::string WithEscapes(std::string_view text, Plain plain) {
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // The test of `plain` comes first, so a backslash is doubled only where `plain` refuses
        // it: Escaped doubles it, Visible leaves it single.
        if (plain(b)) {
            out += c;
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02X", b);
            out += code;
        }
    }
    return out;
}

std::string Escaped(std::string_view text) {
    return WithEscapes(text, PlainByte);
}

bool IsHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Reverses Escaped. A backslash must start either a doubled backslash or \x with two hex digits;
// anything else, a lone backslash at the end included, gives no value. So A\x20B becomes three
// characters, and \x2 is refused.
std::optional<std::string> Unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            i += 1;
        } else if (i + 3 < text.size() && text[i + 1] == 'x' && IsHexDigit(text[i + 2]) &&
                   IsHexDigit(text[i + 3])) {
            unsigned value = 0;
            std::from_chars(text.data() + i + 2, text.data() + i + 4, value, 16);
            out += static_cast<char>(value);
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// 0x-prefixed hexadecimal or decimal, 0 to 255.
std::optional<std::uint8_t> ByteValue(std::string_view text) {
    int base = 10;
    // A bare 0x is too short to count as a prefix and is then refused as decimal, because the x is
    // left over.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be consumed, so 12a is refused, and 256 is refused for its range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

std::string FieldName(const SettingField& field, std::size_t k) {
    std::string name(field.name);
    if (field.Values() > 1) {
        name += '.';
        name += std::to_string(k + 1);
    }
    return name;
}

// A value is written in its field's own words where they give its bytes
// back exactly, and as raw bytes where they would not (a flag byte of 5, a
// choice beyond its buttons, a filler of another length).
std::string FieldValue(const SettingsBlock& block, const SettingField& field, std::size_t k) {
    const std::uint8_t* bytes = &block.defaults[ByteOf(field.first) + k];
    switch (field.kind) {
    case SettingKind::color:
    case SettingKind::byte: return Hex(bytes[0]);
    case SettingKind::flag:
        if (bytes[0] <= 1) return bytes[0] == 0 ? "on" : "off";
        break;
    case SettingKind::choice:
        if (bytes[0] <= field.high) return std::to_string(bytes[0]);
        break;
    case SettingKind::filler:
        // An empty filler reads back with the shipped character behind it.
        if (bytes[0] == 1 || (bytes[0] == 0 && bytes[1] == field.shipped))
            return Escaped(block.AttributeFillerText());
        return Raw(bytes, field.width);
    }
    return Raw(bytes, 1);
}

// An entry's text where it reads back as it is (at most three characters,
// nothing behind them, no letter that the editor's upper case would change),
// else its four bytes.
std::string ExtensionValue(const SettingsBlock& block, std::size_t i) {
    const std::uint8_t* entry = &block.extensions[i * (EXTENSION_TEXT_MAX + 1)];
    const std::string_view text = block.ExtensionText(i);
    const bool plain = entry[0] <= EXTENSION_TEXT_MAX &&
                       std::all_of(entry + 1 + entry[0], entry + 1 + EXTENSION_TEXT_MAX,
                                   [](std::uint8_t b) { return b == 0; }) &&
                       Cp437UpperText(text) == text;
    return (plain ? Escaped(text) : Raw(entry, EXTENSION_TEXT_MAX + 1)) + ":" +
           Hex(block.extensionColors[i]);
}

// The number after "name." when `name` starts so, 1 to `count`; 0 otherwise.
std::size_t NumberAfter(std::string_view name, std::string_view base, std::size_t count) {
    // The length check demands at least one character after the dot and keeps the lookup of the
    // dot inside the name.
    if (name.size() <= base.size() + 1 || name.substr(0, base.size()) != base ||
        name[base.size()] != '.')
        return 0;
    const auto digits = name.substr(base.size() + 1);
    std::size_t number = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number, 10);
    // Refusing a leading zero rules out number 0 and gives each entry a single spelling:
    // spareColors.4 yields 4, while spareColors.04 and spareColors.5 yield 0.
    if (error != std::errc() || end != digits.data() + digits.size() || digits[0] == '0' ||
        number > count)
        return 0;
    return number;
}

SettingResult Refused(std::string reason) {
    return {false, std::move(reason)};
}

SettingResult Quoted(std::string_view name, std::string_view value, std::string_view what) {
    return Refused(Visible(name) + ": '" + Visible(value) + "' is not " + std::string(what));
}

SettingResult Unknown(std::string_view name) {
    return Refused(Visible(name) + ": unknown setting");
}

SettingResult ApplyField(SettingsBlock& block, const SettingField& field, std::size_t k,
                         std::string_view name, std::string_view value, SettingRules rules) {
    std::uint8_t& byte = block.defaults[ByteOf(field.first) + k];
    const bool anyByte = rules == SettingRules::anyByte;
    if (FromRaw(value, &byte, field.kind == SettingKind::filler ? field.width : 1))
        return {true, {}};
    switch (field.kind) {
    case SettingKind::color:
    case SettingKind::byte:
        if (const auto number = ByteValue(value)) {
            byte = *number;
            return {true, {}};
        }
        return Quoted(name, value, "a byte (0x00 to 0xFF)");
    case SettingKind::flag:
        if (value == "on" || value == "off") {
            byte = value == "on" ? 0 : 1;
            return {true, {}};
        }
        if (const auto number = ByteValue(value); number && anyByte) {
            byte = *number;
            return {true, {}};
        }
        return Quoted(name, value, "on or off");
    case SettingKind::choice:
        if (const auto number = ByteValue(value); number && (anyByte || *number <= field.high)) {
            byte = *number;
            return {true, {}};
        }
        return Quoted(name, value, "a choice from 0 to " + std::to_string(field.high));
    case SettingKind::filler: {
        const auto text = Unescaped(value);
        if (!text || text->size() > field.high)
            return Quoted(name, value, "empty or one character");
        // A counted string: the length, then the character (the shipped one
        // behind an empty text, as the text form shows it).
        byte = static_cast<std::uint8_t>(text->size());
        block.defaults[ByteOf(field.first) + 1] =
            text->empty() ? field.shipped : static_cast<std::uint8_t>((*text)[0]);
        return {true, {}};
    }
    }
    return Unknown(name);
}

SettingResult ApplyExtension(SettingsBlock& block, std::size_t index, std::string_view name,
                             std::string_view value, SettingRules rules) {
    const auto colon = value.rfind(':');
    if (colon == std::string_view::npos) return Quoted(name, value, "TEXT:COLOUR");
    std::uint8_t* entry = &block.extensions[index * (EXTENSION_TEXT_MAX + 1)];
    std::uint8_t raw[EXTENSION_TEXT_MAX + 1];
    const bool isRaw = FromRaw(value.substr(0, colon), raw, std::size(raw));
    auto text = Unescaped(value.substr(0, colon));
    const auto color = ByteValue(value.substr(colon + 1));
    if (!isRaw && (!text || text->size() > EXTENSION_TEXT_MAX))
        return Quoted(name, value, "an extension of at most 3 characters and a colour");
    if (!color) return Quoted(name, value, "an extension and a colour (0x00 to 0xFF)");
    // A text leaves zeros behind it: either way the line gives all four bytes.
    if (isRaw) {
        std::copy(std::begin(raw), std::end(raw), entry);
    } else {
        block.SetExtensionText(index,
                               rules == SettingRules::editor ? Cp437UpperText(*text) : *text);
    }
    block.extensionColors[index] = *color;
    return {true, {}};
}

} // namespace

std::string Visible(std::string_view text) {
    return WithEscapes(text, [](unsigned char b) { return b >= 0x20 && b < 0x7F; });
}

std::vector<SettingLine> SettingLines(const SettingsBlock& block) {
    std::vector<SettingLine> lines;
    for (std::size_t i = 0; i < EXTENSION_COUNT; ++i) {
        lines.push_back(
            {std::string(EXTENSION_NAME) + "." + std::to_string(i + 1), ExtensionValue(block, i)});
    }
    for (const SettingField& field : SETTING_FIELDS) {
        for (std::size_t k = 0; k < field.Values(); ++k)
            lines.push_back({FieldName(field, k), FieldValue(block, field, k)});
    }
    return lines;
}

std::string SettingsText(const SettingsBlock& block) {
    std::string text;
    for (const SettingLine& line : SettingLines(block)) text += line.name + "=" + line.value + "\n";
    return text;
}

SettingResult ApplySetting(SettingsBlock& block, std::string_view assignment, SettingRules rules) {
    const auto equals = assignment.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return Refused(std::string(1, '\'') + Visible(assignment) + "' is not name=value");
    const auto name = assignment.substr(0, equals);
    const auto value = assignment.substr(equals + 1);
    SettingsBlock changed = block;
    SettingResult result = Unknown(name);
    if (const std::size_t n = NumberAfter(name, EXTENSION_NAME, EXTENSION_COUNT)) {
        result = ApplyExtension(changed, n - 1, name, value, rules);
    }
    for (const SettingField& field : SETTING_FIELDS) {
        const std::size_t k = field.Values() > 1 ? NumberAfter(name, field.name, field.Values())
                                                 : (name == field.name ? 1 : 0);
        if (k != 0) result = ApplyField(changed, field, k - 1, name, value, rules);
    }
    if (result.applied) block = changed;
    return result;
}

} // namespace luma
