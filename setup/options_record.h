// The data record of the default options dialog, and how it maps onto the
// flag, choice and filler bytes of the settings block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/settings_block.h"

namespace luma::setup {

// The check boxes are the flag bytes from reviewMode on: bit k of the option
// flags is defaults byte FIRST_FLAG_BYTE + k.
inline constexpr std::size_t FIRST_FLAG_BYTE = ByteOf(DefaultsByte::reviewMode);
inline constexpr std::size_t FLAG_BYTE_COUNT = 16;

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

} // namespace luma::setup
