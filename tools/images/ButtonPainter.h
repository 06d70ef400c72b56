// Buttons of the footer and the program list: a cap with a printed label; lit buttons
// carry the accent.
#pragma once

#include "tools/images/Lettering.h"
#include "tools/images/PrintLog.h"

#include <cairo.h>

enum class ButtonShape { ViewKey, ListPill, StepArrowDown, StepArrowUp };

void paintButton(cairo_t* cr, const Lettering& lettering, ButtonShape shape, double width, double height,
                 const char* label, bool lit, bool pressed, PrintLog& log);
