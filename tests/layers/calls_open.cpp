// An object file that opens a file around the system seam: the seam check
// must name it.
#include <fcntl.h>

int OpenAroundTheSeam(const char* path) {
    return ::open(path, O_RDONLY);
}
