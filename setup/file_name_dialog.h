// The dialog that asks for the lister file's name when none was given.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "setup/lister_name.h"
#include "ui/dialog.h"

namespace luma::setup {

// Its data record: the name as a counted string of at most 40 characters.
struct FileNameRecord {
    std::uint8_t length = 0;
    std::array<char, LISTER_NAME_MAX> text{};

    static FileNameRecord From(std::string_view name);
    std::string Text() const;
};
static_assert(sizeof(FileNameRecord) == LISTER_NAME_MAX + 1);

std::unique_ptr<ui::Dialog> MakeFileNameDialog();

} // namespace luma::setup
