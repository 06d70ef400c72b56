// The keyboard strip: one row per combination of the key state bits (even white keys,
// odd white keys, black keys); the keys whose bit is set in the row are drawn pressed.
#pragma once

#include <cairo.h>

void paintKeyboardRow(cairo_t* cr, int stateBits);
