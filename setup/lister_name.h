// Finding the lister file the user named.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/host_view.h"

namespace luma::setup {

inline constexpr std::size_t LISTER_NAME_MAX = 40;
inline constexpr std::string_view DEFAULT_LISTER_NAME = "LUMALST.EXE";

// The name from the first command-line argument, whole: a name cut short
// may be another file.
std::string ListerNameFromArgument(std::string_view argument);

// The existence test: the host path of the first entry that matches the name
// (read-only, hidden, system, directory and archive entries all match), or
// none. A name beginning with "/" is a host path; every other name is a DOS
// path through `view` (drive letters, 8.3 names, any case);
// an entry is also found by its host name.
// A plain name (no folder in it) not found so is looked for beside the
// setup program and then in the folders of PATH, LUMALST.EXE also as
// "lumalst", so that an installed pair finds each other.
std::optional<std::string> FindListerFile(const dos::HostView& view, std::string_view name);

// The existence test in the working directory (and the folders the name gives) only.
std::optional<std::string> FindHere(const dos::HostView& view, std::string_view name);
// The search beside the program (`ownFolder`) and then on `searchPath` (PATH's
// form: folders separated by ":"): the first regular file of the name found.
std::optional<std::string> FindBesideOrOnPath(std::string_view name, std::string_view ownFolder,
                                              std::string_view searchPath);

} // namespace luma::setup
