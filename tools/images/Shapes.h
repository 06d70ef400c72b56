// Path helpers shared by the painters.
#pragma once

#include <cairo.h>

inline constexpr double kPi = 3.14159265358979323846;

// Traces four quarter arcs clockwise from the top-right corner and closes them; starting a new
// sub-path keeps it from joining any current point.
inline void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}
