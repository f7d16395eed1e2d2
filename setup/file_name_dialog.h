// The dialog that asks for the lister file's name when none was given.
#pragma once

#include <memory>

#include "setup/counted_text.h"
#include "setup/lister_name.h"
#include "ui/dialog.h"

namespace luma::setup {

// Its data record: the name as a counted string of at most 40 characters.
using FileNameRecord = CountedText<LISTER_NAME_MAX>;
static_assert(sizeof(FileNameRecord) == LISTER_NAME_MAX + 1);

std::unique_ptr<ui::Dialog> MakeFileNameDialog();

} // namespace luma::setup
