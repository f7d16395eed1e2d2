/*
 * Builds the options dialog from the settings block, and writes it back when the dialog closes or
 * its owner calls store(). The block is translated to an OptionsRecord, whose fields the controls
 * read and write in the order they were inserted, so the constructor and the record must change
 * together. Until a store, edits live in the controls alone.
 */
#include "setup/options_dialog.h"

#include <memory>
#include <string>
#include <vector>

#include "setup/commands.h"
#include "setup/options_record.h"
#include "ui/controls.h"

namespace luma::setup {

namespace {

std::vector<std::string> OptionTexts() {
    std::vector<std::string> texts = {
        "Review Mode On",           "Auto Review Timeout",    "Clear Screen",
        "Default To /2 If /T Used", "Show Hidden Files",      "Pause After Each Screen ",
        "Directories First",        "Use \"mb\" File Length", "Show Files, Bytes, etc.",
        "Show Volume Label, etc."};
    // Ten options have names; the padding brings the list to 16 boxes, one for each bit of
    // optionFlags.
    texts.resize(16, "Reserved");
    return texts;
}

struct Choice {
    const char* label;
    ui::Rect labelBounds;
    ui::Rect bounds;
    std::vector<std::string> items;
};

} // namespace

OptionsDialog::OptionsDialog(SettingsBlock& block, std::function<void()> closed)
    : Dialog(ui::Rect(9, 2, 70, 20), ""), block_(block), closed_(std::move(closed)) {
    options |= ui::OF_CENTERED;
    helpCtx = HC_OPTIONS;
    // Inserted in the order of the options record; each label after its control.
    auto* boxes = insert(std::make_unique<ui::CheckBoxes>(ui::Rect(2, 1, 32, 17), OptionTexts()));
    // Mask 0xFC00 is bits 10 to 15, the boxes padded with "Reserved". Naming one of them means
    // taking its bit out of the mask too.
    boxes->setButtonState(RESERVED_OPTION_BITS, false);
    const Choice choices[] = {
        {"Sort", {36, 1, 41, 2}, {36, 2, 59, 3}, {"Row", "Columns"}},
        {"Default Switch #1", {36, 4, 54, 5}, {36, 5, 59, 7}, {"Off", "N", "E", "S", "T"}},
        {"Default Switch #2", {36, 8, 54, 9}, {36, 9, 59, 11}, {"Off", "2", "3", "6"}},
        {"Review Timeout Seconds", {36, 12, 59, 13}, {36, 13, 59, 15}, {"4", "6", "8", "10"}},
    };
    // Row order ties each group to a record field: Sort to listOrder, switch #1 to defaultSort,
    // switch #2 to defaultColumns, then reviewTimeout. Swapping two rows would swap the bytes they
    // store.
    for (const Choice& c : choices) {
        auto* radio = insert(std::make_unique<ui::RadioButtons>(c.bounds, c.items));
        insert(std::make_unique<ui::Label>(c.labelBounds, c.label, radio));
    }
    auto* filler = insert(std::make_unique<ui::InputLine>(ui::Rect(54, 16, 59, 17), 1));
    insert(std::make_unique<ui::Label>(ui::Rect(36, 16, 53, 17), "Attribute Filler", filler));
    setCurrent(boxes);
    boxes->setCursorItem(0);
    // The controls must all be in place before the record is handed to them.
    const OptionsRecord record = OptionsFromDefaults(block_);
    setData(&record);
}

void OptionsDialog::storeInto(SettingsBlock& block) const {
    OptionsRecord record;
    getData(&record);
    PackOptionsIntoDefaults(record, block);
}

void OptionsDialog::handleEvent(ui::Event& ev) {
    Dialog::handleEvent(ev);
    if (ev.what != ui::EV_COMMAND) return;
    switch (ev.command) {
    case CM_CLOSE_OPTIONS: {
        clearEvent(ev);
        // Stored before close(), after which the controls may no longer exist to be read. The
        // callback runs last, when the block already holds the new values.
        store();
        auto closed = closed_; // close() may release this dialog at once
        close();
        if (closed) closed();
        break;
    }
    case CM_NEXT_CONTROL:
        selectNext(false);
        clearEvent(ev);
        break;
    case CM_PREVIOUS_CONTROL:
        selectNext(true);
        clearEvent(ev);
        break;
    default: break;
    }
}

} // namespace luma::setup
