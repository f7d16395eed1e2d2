// The texts and the colour of one entry of the listing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/settings_block.h"
#include "common/small_copy.h"
#include "lister/entries.h"
#include "lister/number_text.h"

namespace luma::lister {

// The name up to its first dot (at most 8 characters) and up to 3 characters
// after it; "." and ".." and names without a dot are all base name.
struct EntryName {
    std::string_view base;
    std::string_view extension;
};
EntryName SplitEntryName(std::string_view name);

// The text followed by fill up to width, a longer text cut to width, into out
// (width bytes), allocating nothing.
inline void PadInto(char* out, std::string_view text, std::uint8_t width, char fill) {
    std::memset(out, fill, width);
    CopySmall(out, text.data(), text.size() < width ? text.size() : width);
}

// Decimal digits, or with megabyte sizes above 999,999 bytes (9,999,999
// without) the size in megabytes with one decimal and "mb"; where that text
// would not fit the 7-character size field, in gigabytes ("gb"), terabytes
// ("tb"), petabytes ("pb") or exabytes ("eb"), the first that fits; into
// out, which has room for SIZE_TEXT_MAX bytes. Returns the length.
inline constexpr std::size_t SIZE_TEXT_MAX = 24;
std::size_t FormatSize(char* out, std::int64_t size, bool megabyteSizes);

// Four copies of the filler with A, R, H and S in positions 1 to 4 for the
// archive, read-only, hidden and system bits (no longer than the copies),
// into out, which has room for 4 * filler.size() bytes; returns the length.
std::size_t FormatAttributes(char* out, std::uint8_t attribute, std::string_view filler);

// FormatAttributes over a filler of one byte or none (a longer one is cut
// to its first), for every attribute byte at once: an entry's letters are
// then a copy.
class AttributeLetters {
  public:
    explicit AttributeLetters(std::string_view filler);
    std::string_view Of(std::uint8_t attribute) const {
        return {texts_[attribute & MARKS].data(), length_};
    }

  private:
    static constexpr std::uint8_t MARKS = ATTR_ARCHIVE | ATTR_READ_ONLY | ATTR_HIDDEN | ATTR_SYSTEM;
    std::array<std::array<char, 4>, MARKS + 1> texts_{};
    std::size_t length_ = 0;
};

// mm-dd-yy and hh:mm of a packed date and time, into out: DATE_TEXT_SIZE and
// TIME_TEXT_SIZE bytes.
inline constexpr std::size_t DATE_TEXT_SIZE = 8;
inline constexpr std::size_t TIME_TEXT_SIZE = 5;
inline void FormatDate(char* out, std::uint32_t dateTime) {
    const std::uint32_t date = dateTime >> 16;
    TwoDigits(out, (date >> 5) & 0x0F);
    out[2] = '-';
    TwoDigits(out + 3, date & 0x1F);
    out[5] = '-';
    TwoDigits(out + 6, ((date >> 9) + 1980) % 100);
}
inline void FormatTime(char* out, std::uint32_t dateTime) {
    const std::uint32_t time = dateTime & 0xFFFF;
    TwoDigits(out, time >> 11);
    out[2] = ':';
    TwoDigits(out + 3, (time >> 5) & 0x3F);
}

// The extension table of a settings block, looked up by hashing: the same
// answers as SettingsBlock::ExtensionColor, at a few instructions an entry.
class ExtensionColorTable {
  public:
    explicit ExtensionColorTable(const SettingsBlock& settings);
    std::uint8_t Color(std::string_view extension) const {
        if (extension.size() > EXTENSION_TEXT_MAX) return defaultColor_;
        const std::uint32_t key = Key(extension);
        for (std::size_t slot = Slot(key);; slot = (slot + 1) % SLOTS) {
            if (keys_[slot] == key) return colors_[slot];
            if (keys_[slot] == EMPTY) return defaultColor_;
        }
    }

  private:
    // A text of at most 3 bytes as one number: the bytes, then the length.
    static std::uint32_t Key(std::string_view text) {
        std::uint32_t key = static_cast<std::uint32_t>(text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            key |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * (i + 1));
        return key;
    }
    static constexpr std::size_t SLOTS = 64;           // twice the extension count, a power of two
    static constexpr std::uint32_t EMPTY = 0xFFFFFFFF; // no text of 3 bytes has this key
    static std::size_t Slot(std::uint32_t key) { return (key * 2654435761u) >> 26; }
    std::array<std::uint32_t, SLOTS> keys_;
    std::array<std::uint8_t, SLOTS> colors_{};
    std::uint8_t defaultColor_;
};

// The colour of an entry's name: directories, then hidden and system files,
// then the extension table, which gets the name's extension (SplitEntryName).
inline std::uint8_t EntryColor(const EntryRecord& entry, std::string_view extension,
                               const SettingsBlock& settings,
                               const ExtensionColorTable& extensions) {
    using enum DefaultsByte;
    const bool hidden = (entry.attribute & ATTR_HIDDEN) != 0;
    if (entry.IsDirectory()) return settings[hidden ? hiddenColor : directoryColor];
    if ((entry.attribute & ATTR_SYSTEM) != 0) return settings[systemColor];
    if (hidden) return settings[hiddenColor];
    return extensions.Color(extension);
}

// The width every layout was drawn for.
inline constexpr int LAYOUT_WIDTH = 80;

// Width of one entry and the rule lines (with ┬ or ┴ joints) for 2, 3, 4 or 6
// columns, on a screen `width` columns wide: the rule over the columns that
// fit there, no wider than the screen.
int EntryWidth(int columns);
std::string RuleLine(int columns, std::uint8_t joint, int width = LAYOUT_WIDTH);

// How many of a layout's `columns` a screen `width` columns wide shows side
// by side: all of them at 80 columns and more, else as many as fit, at least
// one.
int ColumnsThatFit(int columns, int width);

inline constexpr std::uint8_t RULE_CHAR = 0xC4;
inline constexpr std::uint8_t TOP_JOINT = 0xC2;
inline constexpr std::uint8_t BOTTOM_JOINT = 0xC1;
inline constexpr std::uint8_t COLUMN_BAR = 0xB3;

} // namespace luma::lister
