// The host side of DOS paths: which host entry a DOS name stands for.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/host_directory.h"

namespace luma::dos {

// The entry a user's path component names (upper-case code page 437): the
// one whose 8.3 name it is, else one whose host name it is without regard to
// case (the first in byte order when several are). nullptr when none.
const HostEntry* MatchComponent(const std::vector<HostEntry>& entries, std::string_view component);

} // namespace luma::dos
