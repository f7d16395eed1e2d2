// Compiles: console/ sees itself and common/.
#include "common/cp437.h"
#include "console/cell.h"
