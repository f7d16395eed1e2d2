// The working directory as the DOS view maps it, for code that turns DOS
// paths back into host paths.
#pragma once

#include <string>
#include <vector>

namespace luma::dos {

// When components (below drive's root) begin with the components of the
// current directory, the host path of the working directory and how many
// components it stands for. Paths inside the working directory thus map back
// to it even when its aliases have changed since it was mapped (a sibling
// directory appearing or going). A working directory that was removed gives
// an empty hostPath: nothing at or below it can be found.
bool WorkingDirectoryPrefix(char drive, const std::vector<std::string>& components,
                            std::string& hostPath, std::size_t& consumed);

} // namespace luma::dos
