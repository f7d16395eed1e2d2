/*
 * Builds, without running it, a centred dialog of a caption and one focused input line, whose
 * limit is the same LISTER_NAME_MAX that sizes FileNameRecord.
 */
#include "setup/file_name_dialog.h"

#include "setup/commands.h"
#include "ui/input_line.h"
#include "ui/static_text.h"

namespace luma::setup {

std::unique_ptr<ui::Dialog> MakeFileNameDialog() {
    auto dialog = std::make_unique<ui::Dialog>(ui::Rect(16, 6, 63, 13), "");
    dialog->options |= ui::OF_CENTERED;
    dialog->helpCtx = HC_FILE_NAME;
    dialog->insert(std::make_unique<ui::StaticText>(ui::Rect(5, 2, 42, 3),
                                                    "Enter the name of the Lumalister File"));
    auto* input = dialog->insert(
        std::make_unique<ui::InputLine>(ui::Rect(3, 4, 44, 5), static_cast<int>(LISTER_NAME_MAX)));
    input->select();
    return dialog;
}

} // namespace luma::setup
