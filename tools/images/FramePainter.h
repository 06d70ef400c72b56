// The footer strip and the about box.
#pragma once

#include "tools/images/Canvas.h"
#include "tools/images/Lettering.h"
#include "tools/images/PrintLog.h"

void paintFooter(Canvas& canvas, const Lettering& lettering, PrintLog& log);
void paintAboutBox(Canvas& canvas, const Lettering& lettering, PrintLog& log);
