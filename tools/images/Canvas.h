// A cairo drawing surface addressed in logical pixels; the device surface is scale times
// larger, so the same drawing code gives the 1x and the 2x picture.
#pragma once

#include "editor/layout/Geometry.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

class Canvas {
public:
    Canvas(int width, int height, int scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return context; }
    int width() const { return logicalWidth; }
    int height() const { return logicalHeight; }
    int scale() const { return deviceScale; }

    // Paints a logical rectangle of another canvas of the same scale at (x, y), over what is there.
    void paint(const Canvas& source, sorrel::layout::Rect from, int x, int y);

    // Straight-alpha RGBA rows of the device surface.
    std::vector<std::uint8_t> rgba() const;

    // Direct access to the premultiplied device pixels (cairo's ARGB32 words).
    std::uint32_t* pixels();
    int stride() const;
    void pixelsChanged();

private:
    int logicalWidth;
    int logicalHeight;
    int deviceScale;
    cairo_surface_t* surface;
    cairo_t* context;
};
