// Finding the lister file the user named.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace luma::setup {

inline constexpr std::size_t LISTER_NAME_MAX = 40;
inline constexpr std::string_view DEFAULT_LISTER_NAME = "LUMALST.EXE";

// The name from the first command-line argument, cut to its first 40 bytes.
std::string ListerNameFromArgument(std::string_view argument);

// The existence test: the host path of the first entry that matches the name
// (read-only, hidden, system, directory and archive entries all match), or
// none. A name beginning with "/" is a host path; every other name is a DOS
// path through the DOS view of the host (drive letters, 8.3 names, any case);
// an entry is also found by its host name.
std::optional<std::string> FindListerFile(std::string_view name);

} // namespace luma::setup
