// The settings block as text: one `name=value` line for every field, so that
// settings can be shown, kept in a file and put back from the command line.
//
//   extension.1=EXE:0x0A     entry 1 of the extension table and its colour
//   defaultColor=0x07        a colour attribute (also spareColors.1 to .4)
//   reviewMode=on            a flag byte: on (0) or off (1)
//   defaultSort=0            a choice byte: the index of the selected button
//   spareBytes.1=0x01        bytes neither program interprets
//   attributeFiller=_        at most one character; empty for none
//   showHidden=bytes:05      any value as its bytes, two hex digits each
//
// Text bytes outside the printable ASCII range, blanks, and the characters a
// shell would treat as a pattern or an escape are written as \xHH, so every
// value is one word that the shell passes on unchanged. A value that the
// words above would not give back exactly (a flag byte other than 0 and 1, a
// choice beyond its buttons, an extension in lower case, of more than three
// characters or with bytes behind its text, a filler of another length or an
// empty one with another character behind it) is written in its bytes, so
// that the lines give any block the same 197 bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/settings_block.h"

namespace luma {

// Text from the command line as a one-line message shows it: control bytes
// and bytes outside ASCII as \xHH, so that it sends the terminal no control
// sequence and no line end.
std::string Visible(std::string_view text);

// One setting of the text form: `name=value` as SettingsText prints it.
struct SettingLine {
    std::string name;
    std::string value;
};
// Every setting of the block, in block order.
std::vector<SettingLine> SettingLines(const SettingsBlock& block);

// Every field of the block, one line each, in block order.
std::string SettingsText(const SettingsBlock& block);

enum class SettingRules {
    // What the setup program's editors allow: flags on or off, choice bytes
    // within their buttons, extension texts in upper case (code page 437
    // capitals, as the editor stores them); and any value in its bytes.
    editor,
    // Any byte value, for test fixtures that need odd blocks.
    anyByte,
};

// Applies one `name=value` to `block`. On a refusal the block is unchanged
// and the result holds a one-line reason.
struct [[nodiscard]] SettingResult {
    bool applied = false;
    std::string reason;
};
SettingResult ApplySetting(SettingsBlock& block, std::string_view assignment,
                           SettingRules rules = SettingRules::editor);

} // namespace luma
