#include "lister/entry_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "lister/number_text.h"

namespace luma::lister {

using enum DefaultsByte;

namespace {
constexpr std::size_t BASE_MAX = 8;
constexpr std::size_t EXTENSION_MAX = 3;

} // namespace

EntryName SplitEntryName(std::string_view name) {
    const char* text = name.data();
    const std::size_t size = name.size();
    // The first dot: among the first eight bytes in one step when there are
    // eight (the lowest byte flagged is exact), else byte by byte.
    std::size_t dot = 0;
    if (std::endian::native == std::endian::little && size >= 8) {
        constexpr std::uint64_t ONES = 0x0101010101010101;
        std::uint64_t word;
        std::memcpy(&word, text, 8);
        // Each dot becomes a zero byte. In README.TXT the lowest flag is then bit 55, and 55 / 8
        // gives position 6.
        word ^= '.' * ONES;
        // The subtraction borrows upward, so a slash right after a dot (0x2F ^ 0x2E is 1) is
        // flagged too. The lowest flag is the first dot only in little-endian order, hence the
        // test above.
        const std::uint64_t zero = (word - ONES) & ~word & (0x80 * ONES);
        dot = zero != 0 ? static_cast<std::size_t>(std::countr_zero(zero)) / 8 : 8;
    }
    while (dot < size && text[dot] != '.') ++dot;
    // A leading dot does not split, so "." and ".." stay whole as the base.
    if (dot == size || dot == 0) return {{text, std::min(size, BASE_MAX)}, {}};
    return {{text, std::min(dot, BASE_MAX)},
            {text + dot + 1, std::min(size - dot - 1, EXTENSION_MAX)}};
}

std::size_t FormatSize(char* out, std::int64_t size, bool megabyteSizes) {
    const std::int64_t plainLimit = megabyteSizes ? 999999 : 9999999;
    if (size <= plainLimit) {
        if (size >= 0) return DecimalDigits(out, static_cast<std::uint64_t>(size));
        out[0] = '-';
        return 1 + DecimalDigits(out + 1, ~static_cast<std::uint64_t>(size) + 1);
    }
    // Tenths of the unit, halves up, in exact whole numbers: (10 * size +
    // unit / 2) / unit. The first unit whose text fits the size field wins;
    // a 63-bit size is below 8 exabytes, so the last unit always fits.
    static constexpr struct {
        int shift;
        char letter;
    } UNITS[] = {{20, 'm'}, {30, 'g'}, {40, 't'}, {50, 'p'}, {60, 'e'}};
    constexpr std::uint64_t FITTING_TENTHS = 10000; // 999.9 and below: 7 characters with "xb"
    std::uint64_t tenths = 0;
    char letter = 'm';
    const unsigned __int128 scaled = static_cast<unsigned __int128>(size) * 10;
    for (const auto& unit : UNITS) {
        tenths = static_cast<std::uint64_t>((scaled + (std::uint64_t{1} << (unit.shift - 1))) >>
                                            unit.shift);
        letter = unit.letter;
        if (tenths < FITTING_TENTHS) break;
    }
    std::size_t n = DecimalDigits(out, tenths / 10);
    out[n++] = '.';
    out[n++] = static_cast<char>('0' + tenths % 10);
    out[n++] = letter;
    out[n++] = 'b';
    return n;
}

std::size_t FormatAttributes(char* out, std::uint8_t attribute, std::string_view filler) {
    constexpr struct {
        std::uint8_t bit;
        char letter;
    } marks[] = {
        {ATTR_ARCHIVE, 'A'}, {ATTR_READ_ONLY, 'R'}, {ATTR_HIDDEN, 'H'}, {ATTR_SYSTEM, 'S'}};
    // The block's filler is one byte (or none): each place its letter or it.
    if (filler.size() == 1) {
        const auto place = [&](std::size_t i) {
            out[i] = (attribute & marks[i].bit) != 0 ? marks[i].letter : filler[0];
        };
        place(0), place(1), place(2), place(3);
        return 4;
    }
    const std::size_t n = 4 * filler.size();
    for (std::size_t i = 0; i < n; i += filler.size())
        std::memcpy(out + i, filler.data(), filler.size());
    for (std::size_t i = 0; i < 4 && i < n; ++i)
        if ((attribute & marks[i].bit) != 0) out[i] = marks[i].letter;
    return n;
}

AttributeLetters::AttributeLetters(std::string_view filler) {
    const std::string_view oneByte = filler.substr(0, 1);
    for (std::size_t bits = 0; bits < texts_.size(); ++bits)
        length_ = FormatAttributes(texts_[bits].data(), static_cast<std::uint8_t>(bits), oneByte);
}

ExtensionColorTable::ExtensionColorTable(const SettingsBlock& settings)
    : defaultColor_(settings[defaultColor]) {
    keys_.fill(EMPTY);
    for (std::size_t i = 0; i < EXTENSION_COUNT; ++i) {
        const std::uint32_t key = Key(settings.ExtensionText(i));
        std::size_t slot = Slot(key);
        while (keys_[slot] != EMPTY && keys_[slot] != key) slot = (slot + 1) % SLOTS;
        if (keys_[slot] == key) continue; // the first entry with a text decides
        keys_[slot] = key;
        const std::uint8_t color = settings.extensionColors[i];
        colors_[slot] = color != 0 ? color : defaultColor_;
    }
}

// Entries and the joints between them stay below 80 characters: 2 * 39 + 1 and 4 * 19 + 3 are 79,
// 6 * 12 + 5 is 77. Other counts get the width for four.
int EntryWidth(int columns) {
    switch (columns) {
    case 2: return 39;
    case 3: return 25;
    case 6: return 12;
    default: return 19;
    }
}

int ColumnsThatFit(int columns, int width) {
    if (width >= LAYOUT_WIDTH) return columns;
    // k entries and the k - 1 bars between them.
    const int fit = (width + 1) / (EntryWidth(columns) + 1);
    return std::clamp(fit, 1, columns);
}

std::string RuleLine(int columns, std::uint8_t joint, int width) {
    const auto rule = static_cast<char>(RULE_CHAR);
    const std::size_t entry = static_cast<std::size_t>(EntryWidth(columns));
    const int shown = ColumnsThatFit(columns, width);
    std::string line;
    for (int k = 0; k < shown; ++k) {
        if (k > 0) line += static_cast<char>(joint);
        line.append(entry, rule);
    }
    // The last run of the three-column rule is one longer than an entry.
    if (columns == 3) line += rule;
    // An entry wider than the screen wraps; its rule is cut at the edge.
    if (line.size() > static_cast<std::size_t>(std::max(width, 1)))
        line.resize(static_cast<std::size_t>(std::max(width, 1)));
    return line;
}

} // namespace luma::lister
