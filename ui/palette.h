// The look of the standard views: classic blue desktop, grey dialogs.
#pragma once

#include <cstdint>

namespace luma::ui::palette {

// A character code, not a colour: the desktop is this glyph painted in DESKTOP.
inline constexpr std::uint8_t DESKTOP_CHAR = 0xB0; // light shade
// An attribute byte has the background in bits 4 to 6 and the text colour in the low four bits, so
// 0x17 is light grey (7) on blue (1).
inline constexpr std::uint8_t DESKTOP = 0x17;
inline constexpr std::uint8_t MENU_BAR = 0x70;
inline constexpr std::uint8_t STATUS_NORMAL = 0x70;
// Red (4) on the same grey as STATUS_NORMAL; the two share one hint, so their backgrounds must
// stay equal.
inline constexpr std::uint8_t STATUS_HIGHLIGHT = 0x74;
inline constexpr std::uint8_t STATUS_DISABLED = 0x78;
inline constexpr std::uint8_t SHADOW = 0x08;

inline constexpr std::uint8_t DIALOG_INTERIOR = 0x70;
inline constexpr std::uint8_t FRAME_ACTIVE = 0x7F;
// Dark grey (8) where the active frame has bright white (15), on the same background as the
// dialog's interior.
inline constexpr std::uint8_t FRAME_INACTIVE = 0x78;
inline constexpr std::uint8_t TITLE_ACTIVE = 0x7F;
inline constexpr std::uint8_t TITLE_INACTIVE = 0x78;

inline constexpr std::uint8_t STATIC_TEXT = 0x70;
inline constexpr std::uint8_t LABEL = 0x70;
inline constexpr std::uint8_t LABEL_FOCUSED = 0x7F;
inline constexpr std::uint8_t LABEL_HIGHLIGHT = 0x7E;

inline constexpr std::uint8_t BUTTON_NORMAL = 0x20;
inline constexpr std::uint8_t BUTTON_DEFAULT = 0x2B;
inline constexpr std::uint8_t BUTTON_FOCUSED = 0x2F;
inline constexpr std::uint8_t BUTTON_DISABLED = 0x28;
inline constexpr std::uint8_t BUTTON_HIGHLIGHT = 0x2E;
inline constexpr std::uint8_t BUTTON_SHADOW = 0x70; // black half blocks on the dialog's grey

inline constexpr std::uint8_t CLUSTER_NORMAL = 0x30;
inline constexpr std::uint8_t CLUSTER_FOCUSED = 0x3F;
inline constexpr std::uint8_t CLUSTER_DISABLED = 0x38;

inline constexpr std::uint8_t INPUT_NORMAL = 0x1F;
inline constexpr std::uint8_t INPUT_SELECTED = 0x2F;
inline constexpr std::uint8_t INPUT_ARROWS = 0x1A;

} // namespace luma::ui::palette
