// Rubber wheels in their slot: ridges and a marker turn with the frame.
#pragma once

#include <cairo.h>

// turn runs from 0 (wheel rolled fully down) to 1 (fully up); centred marks the rest position.
void paintWheel(cairo_t* cr, double width, double height, double turn, bool centred);
