/*
 * Translates between the block's option bytes and the dialog's record, in both directions. Flags
 * are inverted on the way: a zero byte is a set bit. For example, if only the first and third flag
 * bytes are 0, optionFlags is 5, and packing 5 writes 0 to those two and 1 to the other fourteen.
 */
#include "setup/options_record.h"

#include <algorithm>

namespace luma::setup {

using enum DefaultsByte;

namespace {

// The check boxes cover every flag byte of the block and nothing else.
constexpr bool FlagBytesAreTheBoxes() {
    // Counts the bytes seen so far, so each flag field must start exactly where the one before it
    // ended; a gap or a change of order in SETTING_FIELDS stops the build.
    std::size_t flags = 0;
    for (const SettingField& field : SETTING_FIELDS) {
        if (field.kind != SettingKind::flag) continue;
        if (ByteOf(field.first) != FIRST_FLAG_BYTE + flags) return false;
        flags += field.width;
    }
    return flags == FLAG_BYTE_COUNT;
}
static_assert(FlagBytesAreTheBoxes());

} // namespace

OptionsRecord OptionsFromDefaults(const SettingsBlock& block) {
    OptionsRecord options;
    for (std::size_t k = 0; k < FLAG_BYTE_COUNT; ++k) {
        if (block.defaults[FIRST_FLAG_BYTE + k] == 0) {
            options.optionFlags = static_cast<std::uint16_t>(options.optionFlags | (1u << k));
        }
    }
    options.listOrder = block[listOrder];
    options.defaultSort = block[defaultSort];
    options.defaultColumns = block[defaultColumns];
    options.reviewTimeout = block[reviewTimeout];
    options.fillerLength = std::min<std::uint8_t>(block[attributeFiller], 1);
    // The character is carried over even when the length is 0.
    options.filler = block.defaults[ByteOf(attributeFiller) + 1];
    return options;
}

void PackOptionsIntoDefaults(const OptionsRecord& options, SettingsBlock& block) {
    for (std::size_t k = 0; k < FLAG_BYTE_COUNT; ++k) {
        // Writes just 0 or 1, so a flag byte that held 7 comes back as 1.
        block.defaults[FIRST_FLAG_BYTE + k] = (options.optionFlags >> k) & 1u ? 0 : 1;
    }
    block[listOrder] = static_cast<std::uint8_t>(options.listOrder);
    block[defaultSort] = static_cast<std::uint8_t>(options.defaultSort);
    block[defaultColumns] = static_cast<std::uint8_t>(options.defaultColumns);
    block[reviewTimeout] = static_cast<std::uint8_t>(options.reviewTimeout);
    block[attributeFiller] = std::min<std::uint8_t>(options.fillerLength, 1);
    block.defaults[ByteOf(attributeFiller) + 1] = options.filler;
}

} // namespace luma::setup
