/*
 * Converts the settings block between its three arrays and the flat bytes stored in the lister,
 * and reads and writes the counted strings inside it. Bytes and FromBytes must agree on one order:
 * extensions at 0, their colours at 120, defaults at 150. Stored length bytes are limited on
 * reading, because FromBytes accepts whatever values it is given.
 */
#include "common/settings_block.h"

#include <algorithm>
#include <cstring>

namespace luma {

using enum DefaultsByte;

namespace {
// A length byte and three characters: 30 entries of 4 bytes fill the 120 bytes of the table.
constexpr std::size_t ENTRY_SIZE = EXTENSION_TEXT_MAX + 1;
}

// Entry 2 starts at byte 8. The view points into this block, so it must not outlive it, and it
// changes with the entry. The index is not checked and must be below EXTENSION_COUNT.
std::string_view SettingsBlock::ExtensionText(std::size_t i) const {
    const std::uint8_t* entry = &extensions[i * ENTRY_SIZE];
    std::size_t length = std::min<std::size_t>(entry[0], EXTENSION_TEXT_MAX);
    return {reinterpret_cast<const char*>(entry + 1), length};
}

void SettingsBlock::SetExtensionText(std::size_t i, std::string_view text) {
    std::uint8_t* entry = &extensions[i * ENTRY_SIZE];
    std::size_t length = std::min(text.size(), EXTENSION_TEXT_MAX);
    // Storing "C" over "PAS" gives the bytes 1, 'C', 0, 0.
    entry[0] = static_cast<std::uint8_t>(length);
    std::memcpy(entry + 1, text.data(), length);
    // Nothing of a longer text that stood here before is left behind it.
    std::fill(entry + 1 + length, entry + ENTRY_SIZE, 0);
}

std::string_view SettingsBlock::AttributeFillerText() const {
    // A stored length above 1 counts as 1, since only one character byte follows it.
    std::size_t length = std::min<std::size_t>(defaults[ByteOf(attributeFiller)], 1);
    return {reinterpret_cast<const char*>(&defaults[ByteOf(attributeFiller) + 1]), length};
}

std::uint8_t SettingsBlock::ExtensionColor(std::string_view extension) const {
    for (std::size_t i = 0; i < EXTENSION_COUNT; ++i) {
        // The comparison is exact, case included. An empty extension matches the first entry of
        // length 0.
        if (ExtensionText(i) == extension) {
            return extensionColors[i] != 0 ? extensionColors[i] : defaults[ByteOf(defaultColor)];
        }
    }
    return defaults[ByteOf(defaultColor)];
}

std::array<std::uint8_t, SETTINGS_SIZE> SettingsBlock::Bytes() const {
    std::array<std::uint8_t, SETTINGS_SIZE> bytes{};
    auto out = std::copy(extensions.begin(), extensions.end(), bytes.begin());
    out = std::copy(extensionColors.begin(), extensionColors.end(), out);
    std::copy(defaults.begin(), defaults.end(), out);
    return bytes;
}

// `bytes` must point to at least SETTINGS_SIZE readable bytes.
SettingsBlock SettingsBlock::FromBytes(const std::uint8_t* bytes) {
    SettingsBlock block;
    std::memcpy(block.extensions.data(), bytes, EXTENSIONS_SIZE);
    std::memcpy(block.extensionColors.data(), bytes + EXTENSIONS_SIZE, EXTENSION_COLORS_SIZE);
    std::memcpy(block.defaults.data(), bytes + EXTENSIONS_SIZE + EXTENSION_COLORS_SIZE,
                DEFAULTS_SIZE);
    return block;
}

SettingsBlock ShippedSettings() {
    SettingsBlock block;
    constexpr std::string_view texts[] = {"EXE", "COM", "BAT", "SYS", "DOC",
                                          "TXT", "PAS", "TPU", "ARJ", "ZIP"};
    constexpr std::uint8_t colors[] = {0x0A, 0x0D, 0x0E, 0x03, 0x0C, 0x04, 0x09, 0x01, 0x70, 0x30};
    // Entries past these ten keep length 0 and colour 0 from the block's initialisers.
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        block.SetExtensionText(i, texts[i]);
        block.extensionColors[i] = colors[i];
    }
    for (const SettingField& field : SETTING_FIELDS) {
        std::uint8_t* bytes = &block.defaults[ByteOf(field.first)];
        if (field.kind == SettingKind::filler) {
            bytes[0] = 1;
            bytes[1] = field.shipped;
        } else {
            // A wider field repeats its value: reservedFlags sets bytes 29 to 34 to 1.
            std::fill_n(bytes, field.width, field.shipped);
        }
    }
    return block;
}

} // namespace luma
