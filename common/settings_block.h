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

// What a field of the `defaults` part holds, which says how its text form
// reads and what the setup program's editors may store in it.
enum class SettingKind : std::uint8_t {
    color,  // a colour attribute
    byte,   // a byte neither program interprets
    flag,   // 0 means on, any other value off
    choice, // the index of the selected radio button
    filler, // a counted string of at most one character, two bytes
};

// The fields of `defaults`, in block order; every list of them (the byte
// offsets, the names and checks of the text form, the shipped values) is
// made from this one:
//   FIELD(name, offset, width, kind, high, shipped)
// `width` is the field's bytes; a field of more than one byte, other than
// the filler, holds that many values named name.1 and on. The editors store
// values from 0 to `high` (a choice: its last button; a filler: its length).
// `shipped` is each byte's value in a newly built lister (a filler: its
// character).
#define LUMA_DEFAULTS_FIELDS(FIELD)                                                                \
    FIELD(defaultColor, 0, 1, color, 0xFF, 0x07)                                                   \
    FIELD(boxBorderColor, 1, 1, color, 0xFF, 0x01)                                                 \
    FIELD(fileLengthColor, 2, 1, color, 0xFF, 0x04)                                                \
    FIELD(normalTextColor, 3, 1, color, 0xFF, 0x09)                                                \
    FIELD(highText1Color, 4, 1, color, 0xFF, 0x03)                                                 \
    FIELD(highText2Color, 5, 1, color, 0xFF, 0x0E)                                                 \
    FIELD(directoryColor, 6, 1, color, 0xFF, 0x10)                                                 \
    FIELD(timeColor, 7, 1, color, 0xFF, 0x0D)                                                      \
    FIELD(dateColor, 8, 1, color, 0xFF, 0x0A)                                                      \
    FIELD(attributeColor, 9, 1, color, 0xFF, 0x0C)                                                 \
    FIELD(hiddenColor, 10, 1, color, 0xFF, 0x08)                                                   \
    FIELD(systemColor, 11, 1, color, 0xFF, 0x08)                                                   \
    FIELD(statusNormColor, 12, 1, color, 0xFF, 0x30)                                               \
    FIELD(statusHighColor, 13, 1, color, 0xFF, 0x3E)                                               \
    FIELD(reservedColor, 14, 1, color, 0xFF, 0x01)                                                 \
    FIELD(spareColors, 15, 4, byte, 0xFF, 0x01)                                                    \
    FIELD(reviewMode, 19, 1, flag, 1, 0)                                                           \
    FIELD(autoReviewTimeout, 20, 1, flag, 1, 0)                                                    \
    FIELD(clearScreen, 21, 1, flag, 1, 1)                                                          \
    FIELD(twoColumnsForDateSort, 22, 1, flag, 1, 0)                                                \
    FIELD(showHidden, 23, 1, flag, 1, 0)                                                           \
    FIELD(pauseEachScreen, 24, 1, flag, 1, 0)                                                      \
    FIELD(directoriesFirst, 25, 1, flag, 1, 0)                                                     \
    FIELD(megabyteSizes, 26, 1, flag, 1, 0)                                                        \
    FIELD(showTotals, 27, 1, flag, 1, 0)                                                           \
    FIELD(showVolumeLabel, 28, 1, flag, 1, 0)                                                      \
    FIELD(reservedFlags, 29, 6, flag, 1, 1)                                                        \
    FIELD(listOrder, 35, 1, choice, 1, 0)                                                          \
    FIELD(defaultSort, 36, 1, choice, 4, 0)                                                        \
    FIELD(defaultColumns, 37, 1, choice, 3, 0)                                                     \
    FIELD(reviewTimeout, 38, 1, choice, 3, 0)                                                      \
    FIELD(spareBytes, 39, 6, byte, 0xFF, 0x01)                                                     \
    FIELD(attributeFiller, 45, 2, filler, 1, '_')

// The (first) byte of each field in `defaults`. Code that reads many fields
// says `using enum DefaultsByte;` where it does so.
enum class DefaultsByte : std::uint8_t {
#define LUMA_DEFAULTS_BYTE(name, offset, ...) name = offset,
    LUMA_DEFAULTS_FIELDS(LUMA_DEFAULTS_BYTE)
#undef LUMA_DEFAULTS_BYTE
};

// The index of a field's (first) byte in `defaults`.
constexpr std::size_t ByteOf(DefaultsByte field) {
    return static_cast<std::size_t>(field);
}

struct SettingField {
    std::string_view name;
    DefaultsByte first;
    std::uint8_t width;
    SettingKind kind;
    std::uint8_t high;
    std::uint8_t shipped;

    // How many values the text form names: name.1 to name.N when above 1.
    constexpr std::size_t Values() const { return kind == SettingKind::filler ? 1 : width; }
};

inline constexpr SettingField SETTING_FIELDS[] = {
#define LUMA_SETTING_FIELD(name, offset, width, kind, high, shipped)                               \
    {#name, DefaultsByte::name, width, SettingKind::kind, high, shipped},
    LUMA_DEFAULTS_FIELDS(LUMA_SETTING_FIELD)
#undef LUMA_SETTING_FIELD
};

// The fields lie back to back, from the first byte of `defaults` to its last.
constexpr bool FieldsFillDefaults() {
    std::size_t next = 0;
    for (const SettingField& field : SETTING_FIELDS) {
        if (ByteOf(field.first) != next || field.width == 0) return false;
        if (field.kind == SettingKind::filler && field.width != 2) return false;
        next += field.width;
    }
    return next == DEFAULTS_SIZE;
}
static_assert(FieldsFillDefaults());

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
    // Stores at most three characters, with zeros behind them.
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

} // namespace luma
