// Anti-aliased coverage of polygons: every edge deposits the area it covers into
// an accumulation buffer, and a running sum along each row gives the covered
// fraction of every pixel (exact for polygons that do not overlap themselves; a
// hole turns the other way round). The buffers grow to the largest shape seen
// and are kept, so steady drawing allocates nothing.
#pragma once

#include "toolkit/graphics/Rect.h"

#include <span>
#include <vector>

namespace sorrel::toolkit {

struct PointF {
    float x = 0.0f;
    float y = 0.0f;
};

class Rasterizer {
public:
    // Starts a shape that is drawn only inside bounds (device pixels, not empty).
    void begin(const Rect& bounds);
    // A closed polygon in device coordinates.
    void addPolygon(std::span<const PointF> points);
    // Coverage 0-1 of the pixels of device row y of bounds, left to right; call
    // once per row, top to bottom.
    const float* coverageRow(int y);
    const Rect& bounds() const { return bounds_; }

private:
    void addEdge(PointF from, PointF to);

    Rect bounds_;
    int stride_ = 0;
    std::vector<float> area_;
};

} // namespace sorrel::toolkit
