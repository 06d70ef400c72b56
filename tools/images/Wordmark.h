// Our own lettering for the product ("Sorrel", monoline lower case with a sorrel leaf)
// and the maker ("VELTA", wide geometric capitals). Each is drawn to fit a box.
#pragma once

#include "tools/images/Palette.h"

#include <cairo.h>

void paintSorrelWordmark(cairo_t* cr, double x, double y, double width, double height, const Colour& ink,
                         const Colour& leaf);
void paintVeltaWordmark(cairo_t* cr, double x, double y, double width, double height, const Colour& ink);
