// The extensions editor: the 30 entries of the extension table in three rows
// of ten, each in its own colour, one of them current. Enter edits the
// current entry's text and then its colour.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "common/settings_block.h"
#include "setup/counted_text.h"
#include "ui/dialog.h"
#include "ui/input_line.h"

namespace luma::setup {

class ExtensionsEditor : public ui::Dialog {
  public:
    ExtensionsEditor(SettingsBlock& block, std::function<void()> closed);

    int currentEntry() const { return current_; }
    void draw(ui::Canvas& canvas) override;
    void handleEvent(ui::Event& ev) override;

  private:
    void editEntry();
    void trackMouse(ui::Event& ev);

    SettingsBlock& block_;
    std::function<void()> closed_;
    int current_ = 1;
};

// The data record of the entry dialog: a counted string of up to 3 characters.
using ExtensionRecord = CountedText<EXTENSION_TEXT_MAX>;
static_assert(sizeof(ExtensionRecord) == EXTENSION_TEXT_MAX + 1);

// An input line that turns every letter typed into its capital in code page
// 437, at the end of the text or before it.
class CapitalsInputLine : public ui::InputLine {
  public:
    using InputLine::InputLine;
    void handleEvent(ui::Event& ev) override;
};

// "Enter an extension": a line of capitals.
class ExtensionEntryDialog : public ui::Dialog {
  public:
    ExtensionEntryDialog();
};

} // namespace luma::setup
