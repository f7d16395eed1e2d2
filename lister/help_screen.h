// The help screen of /? and the lines the lister's own title shares.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/version.h"
#include "console/console.h"

namespace luma::lister {

// The title, with highlight markup, that the help screen, the listing and the
// drive report begin with.
inline constexpr char TITLE_MARKED[] = "Lumalister ~" LUMA_VERSION_TEXT "~";
// The maker's notice under the title of the help screen and the drive report.
inline constexpr char MAKER_NOTICE[] = "Copyright (c) 2026 The Lumalister developers";

struct HelpLine {
    std::string_view text; // with highlight markup; empty: a bare line end
    std::uint8_t marked;
    std::uint8_t plain;
};

std::span<const HelpLine> HelpLines();

// Writes the help screen at the cursor, on the screen (each line cut at the
// edge of a narrower one).
void WriteHelpScreen(console::Console& out);

// The answer to --version: the program's name and version on one line.
inline constexpr char VERSION_LINE[] = "lumalst " LUMA_VERSION_TEXT;
void WriteVersionLine(console::Console& out);

} // namespace luma::lister
