// Must not compile: console/ stands below dos/ and never sees it.
#include "console/cell.h"
#include "dos/drives.h"
