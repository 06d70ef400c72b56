// A cairo drawing surface addressed in logical pixels; the device surface is scale times
// larger (rounded up at 1.5), so the same drawing code gives the 1x, 1.5x and 2x
// picture. Logical edges meet device pixels as the editor maps them (toolkit::Scale).
#pragma once

#include "editor/layout/Geometry.h"
#include "toolkit/graphics/Scale.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

class Canvas {
public:
    Canvas(int width, int height, sorrel::toolkit::Scale scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return context; }
    int width() const { return logicalWidth; }
    int height() const { return logicalHeight; }
    sorrel::toolkit::Scale scale() const { return deviceScale; }
    int deviceWidth() const { return deviceScale.deviceSize(logicalWidth); }
    int deviceHeight() const { return deviceScale.deviceSize(logicalHeight); }
    // Device edges of logical coordinates; the far edges are the device size.
    int deviceX(int x) const { return x >= logicalWidth ? deviceWidth() : deviceScale.toDevice(x); }
    int deviceY(int y) const { return y >= logicalHeight ? deviceHeight() : deviceScale.toDevice(y); }

    // Clips drawing to the logical rows [top, top + height) of width where the
    // editor finds them, with the logical origin at their first device row; the
    // caller saves and restores the cairo state around it.
    void enterRows(int top, int width, int height);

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
    sorrel::toolkit::Scale deviceScale;
    cairo_surface_t* surface;
    cairo_t* context;
};
