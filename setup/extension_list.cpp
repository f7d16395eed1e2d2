/*
 * Builds one row of the extension list, slot by slot from the settings block, and puts bright
 * marks at both ends of the current entry's slot.
 */
#include "setup/extension_list.h"

#include <string>

#include "setup/extension_moves.h"

namespace luma::setup {

AttrLine ExtensionRow(const SettingsBlock& block, int row, int currentEntry) {
    constexpr std::uint8_t MARK_LEFT = 16, MARK_RIGHT = 17;
    AttrLine line(ENTRY_LINE_WIDTH, NO_COLOR_ATTR);
    for (int k = 0; k < ENTRIES_PER_ROW; ++k) {
        // Row 1 with k = 2 is entry 13, kept at index 12.
        const int entry = row * ENTRIES_PER_ROW + k + 1;
        const auto index = static_cast<std::size_t>(entry - 1);
        const std::string_view text = block.ExtensionText(index);
        const std::uint8_t color = block.extensionColors[index];
        // A stored 0 means the entry has no colour of its own.
        const std::uint8_t shown = color != 0 ? color : NO_COLOR_ATTR;
        // A shorter text leaves blanks after the closing bracket, in the same colour.
        std::string slot = "[ " + std::string(text.empty() ? " - " : text) + " ]";
        slot.resize(ENTRY_SLOT_WIDTH, ' ');
        const auto at = static_cast<std::size_t>(k * ENTRY_SLOT_WIDTH);
        line.Put(at, slot, shown);
        if (entry == currentEntry) {
            // Setting the low four bits makes the foreground bright white and keeps the
            // background: 0x70 becomes 0x7F.
            const auto mark = static_cast<std::uint8_t>(shown | 0x0F);
            line.Put(at, MARK_LEFT, mark);
            line.Put(at + ENTRY_SLOT_WIDTH - 1, MARK_RIGHT, mark);
        }
    }
    return line;
}

} // namespace luma::setup
