// DOS paths over the host file system: expansion, splitting, attributes and
// the host path behind a DOS path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/system.h"

namespace luma::dos {

// A full DOS path in code page 437: the drive and that drive's current
// directory supplied where missing, upper case, "." and ".." resolved, "/"
// accepted like "\". "" and a bare "X:" give that drive's current directory
// followed by "\". A path that ends with "\" keeps it. The input is host text
// (UTF-8); bytes that are not UTF-8 are taken as code page 437 already, so a
// DOS path expands to itself. Wildcards pass through unchanged.
std::string ExpandPath(std::string_view path);

// The directory keeps its drive and trailing "\" or ":"; the extension starts
// at the last dot of the name and includes it. Nothing is cut to length.
struct PathParts {
    std::string directory, name, extension;
};
PathParts SplitPath(std::string_view path);

// The DOS attribute byte of an existing entry (0x10 for a drive root);
// nullopt when nothing is found there.
std::optional<std::uint8_t> GetFileAttributes(std::string_view dosPath);

// The host path of an existing entry, each component matched by its 8.3 name
// or its host name without regard to case; nullopt when not found.
std::optional<std::string> HostPath(std::string_view dosPath);

// The host name of the working directory's entry that a DOS name names (its
// 8.3 name or its host name, without regard to case), else the name itself
// in UTF-8: the file to append to or create there. The errno when the
// working directory cannot be read.
sys::Result<std::string> NameInWorkingDirectory(std::string_view dosName);

} // namespace luma::dos
