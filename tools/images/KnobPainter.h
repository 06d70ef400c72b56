// Knob caps: a dark shaded cap with a light pointer line. Angles are in degrees,
// counter-clockwise from 3 o'clock, as the knob control measures them.
#pragma once

#include <cairo.h>

void paintKnob(cairo_t* cr, double size, double angleDegrees);
// A selector: the same cap with a raised bar that carries the pointer.
void paintSelectKnob(cairo_t* cr, double size, double angleDegrees);

// The angle of frame `frame` of `frames` between start and start + sweep.
double frameAngle(int frame, int frames, double startDegrees, double sweepDegrees);
