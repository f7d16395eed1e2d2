// Where the running program's own executable can be opened.
#pragma once

#include <string>

namespace luma::dos {

// "/proc/self/exe": the running executable, whatever name started it.
std::string OwnExecutablePath();

} // namespace luma::dos
