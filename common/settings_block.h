// The settings block: 197 bytes inside the lister executable that hold every
// user setting. Both programs take its layout and its place from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace luma {

inline constexpr std::uint32_t SETTINGS_OFFSET = 15147;
inline constexpr std::size_t EXTENSIONS_SIZE = 120;
inline constexpr std::size_t EXTENSION_COLORS_SIZE = 30;
inline constexpr std::size_t DEFAULTS_SIZE = 47;
inline constexpr std::size_t SETTINGS_SIZE =
    EXTENSIONS_SIZE + EXTENSION_COLORS_SIZE + DEFAULTS_SIZE;
inline constexpr std::size_t EXTENSION_COUNT = 30;
inline constexpr std::size_t EXTENSION_TEXT_MAX = 3;
// A lister file must reach past the block's last byte.
inline constexpr std::uint32_t SETTINGS_END = SETTINGS_OFFSET + SETTINGS_SIZE;

// A fixed mark just ahead of the block, by which the setup program tells a
// lister executable of this project from any other file.
inline constexpr std::size_t SIGNATURE_SIZE = 16;
inline constexpr std::uint32_t SIGNATURE_OFFSET = SETTINGS_OFFSET - SIGNATURE_SIZE;
inline constexpr std::array<std::uint8_t, SIGNATURE_SIZE> SETTINGS_SIGNATURE = {
    'L', 'u', 'm', 'a', 'l', 'i', 's', 't', 'e', 'r', ' ', 'B', 'L', 'K', '0', '1'};

// Bytes of the `defaults` part, by field. Code that reads many fields says
// `using enum DefaultsByte;` where it does so.
enum class DefaultsByte : std::uint8_t {
    defaultColor = 0,
    boxBorderColor = 1,
    fileLengthColor = 2,
    normalTextColor = 3,
    highText1Color = 4,
    highText2Color = 5,
    directoryColor = 6,
    timeColor = 7,
    dateColor = 8,
    attributeColor = 9,
    hiddenColor = 10,
    systemColor = 11,
    statusNormColor = 12,
    statusHighColor = 13,
    reservedColor = 14,
    spareColors = 15, // 4 bytes
    reviewMode = 19,
    autoReviewTimeout = 20,
    clearScreen = 21,
    twoColumnsForDateSort = 22,
    showHidden = 23,
    pauseEachScreen = 24,
    directoriesFirst = 25,
    megabyteSizes = 26,
    showTotals = 27,
    showVolumeLabel = 28,
    reservedFlags = 29, // 6 bytes
    listOrder = 35,
    defaultSort = 36,
    defaultColumns = 37,
    reviewTimeout = 38,
    spareBytes = 39,      // 6 bytes
    attributeFiller = 45, // counted string of at most 1 character, 2 bytes
};

// The index of a field's (first) byte in `defaults`.
constexpr std::size_t ByteOf(DefaultsByte field) {
    return static_cast<std::size_t>(field);
}

inline constexpr std::uint8_t FIRST_FLAG_BYTE = ByteOf(DefaultsByte::reviewMode);
inline constexpr std::size_t FLAG_BYTE_COUNT = 16;

struct SettingsBlock {
    std::array<std::uint8_t, EXTENSIONS_SIZE> extensions{};
    std::array<std::uint8_t, EXTENSION_COLORS_SIZE> extensionColors{};
    std::array<std::uint8_t, DEFAULTS_SIZE> defaults{};

    std::uint8_t& operator[](DefaultsByte field) { return defaults[ByteOf(field)]; }
    std::uint8_t operator[](DefaultsByte field) const { return defaults[ByteOf(field)]; }

    // A flag byte means on when it holds 0.
    bool On(DefaultsByte flag) const { return (*this)[flag] == 0; }
    // The lister's toggles: 0 becomes 1, anything else 0.
    void Toggle(DefaultsByte flag) { (*this)[flag] = (*this)[flag] == 0 ? 1 : 0; }

    // Entry i (0-based) of the extension table as text (its counted string).
    std::string_view ExtensionText(std::size_t i) const;
    void SetExtensionText(std::size_t i, std::string_view text);
    std::string_view AttributeFillerText() const;

    // The colour of a file with this extension: the first entry whose text
    // equals it decides; a colour byte of 0 there, or no match, gives
    // `defaultColor`.
    std::uint8_t ExtensionColor(std::string_view extension) const;

    std::array<std::uint8_t, SETTINGS_SIZE> Bytes() const;
    static SettingsBlock FromBytes(const std::uint8_t* bytes);
    bool operator==(const SettingsBlock&) const = default;
};

// The block a newly built lister carries.
SettingsBlock ShippedSettings();

// The options record of the setup program's default options dialog.
struct OptionsRecord {
    std::uint16_t optionFlags = 0; // bit k: defaults byte 19+k holds 0
    std::uint16_t listOrder = 0;
    std::uint16_t defaultSort = 0;
    std::uint16_t defaultColumns = 0;
    std::uint16_t reviewTimeout = 0;
    std::uint8_t fillerLength = 0; // counted string of at most 1 character
    std::uint8_t filler = 0;
    bool operator==(const OptionsRecord&) const = default;
};
static_assert(sizeof(OptionsRecord) == 12);

OptionsRecord OptionsFromDefaults(const SettingsBlock& block);
void PackOptionsIntoDefaults(const OptionsRecord& options, SettingsBlock& block);

} // namespace luma
