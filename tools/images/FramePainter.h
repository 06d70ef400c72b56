// The footer strip and the about box.
#pragma once

#include "Canvas.h"
#include "Lettering.h"

void paintFooter(Canvas& canvas, const Lettering& lettering);
void paintAboutBox(Canvas& canvas, const Lettering& lettering);
