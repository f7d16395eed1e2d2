// Every standard control, for programs that build dialogs.
#pragma once

#include "ui/button.h"
#include "ui/cluster.h"
#include "ui/input_line.h"
#include "ui/label.h"
#include "ui/picture_validator.h"
#include "ui/static_text.h"
