// Message boxes: a small modal dialog with a text and one OK button,
// titled "Error" or "Confirm". Enter, the OK button or Escape closes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace luma::ui {

class Dialog;

enum class MessageKind { error, confirm };

// The dialog itself (centred, for a desktop of any size).
std::unique_ptr<Dialog> MakeMessageBox(MessageKind kind, std::string_view text);
// Runs it on the application's desktop; returns the ending command
// (CM_CANCEL without an application).
std::uint16_t MessageBox(MessageKind kind, std::string_view text);

} // namespace luma::ui
