// The footer strip and the about box.
#pragma once

#include "tools/images/Canvas.h"
#include "tools/images/Lettering.h"

void paintFooter(Canvas& canvas, const Lettering& lettering);
void paintAboutBox(Canvas& canvas, const Lettering& lettering);
