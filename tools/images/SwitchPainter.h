// Push-switch caps with a lamp window, slide switches and lamps.
#pragma once

#include "tools/images/Palette.h"

#include <cairo.h>

void paintSwitch(cairo_t* cr, double width, double height, const Colour& cap, bool lit, bool pressed);
// A slide switch: a slot with a ridged lever at `position` of `positions`, position 0 at the bottom.
void paintSlideSwitch(cairo_t* cr, double width, double height, int positions, int position);
// A round lamp; level 0 is dark, 1 fully lit with its glow.
void paintLamp(cairo_t* cr, double size, const Colour& light, double level);
