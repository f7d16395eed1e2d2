#include "dos/self.h"

namespace luma::dos {

std::string OwnExecutablePath() {
    return "/proc/self/exe";
}

} // namespace luma::dos
