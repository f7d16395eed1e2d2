// A toolkit file that takes the lister's screen model: the header check must
// name it.
#include "console/screen_model.h"
