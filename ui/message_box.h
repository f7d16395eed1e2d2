// Message boxes: a small modal dialog with a text and one OK button,
// titled "Error" or "Confirm". Enter, the OK button or Escape closes it.
// A question box has Yes and No instead, No focused, so that Enter alone
// does not do what the question asks; Escape answers it as cancel.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace luma::ui {

class Dialog;

enum class MessageKind { error, confirm };

// The dialog itself (centred, for a desktop of any size).
std::unique_ptr<Dialog> MakeMessageBox(MessageKind kind, std::string_view text);
// The question box, titled "Confirm"; its buttons end it with CM_YES and CM_NO.
std::unique_ptr<Dialog> MakeQuestionBox(std::string_view text);
// Runs it on the application's desktop; returns the ending command
// (CM_CANCEL without an application).
std::uint16_t MessageBox(MessageKind kind, std::string_view text);

} // namespace luma::ui
