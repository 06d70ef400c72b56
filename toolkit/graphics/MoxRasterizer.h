// Anti-aliased coverage of polygons: every edge deposits the area it covers into
// an accumulation buffer, and a running sum along each row gives the covered
// fraction of every pixel (exact for polygons that do not overlap themselves; a
// hole turns the other way round). The buffers grow to the largest shape seen
// and are kept, so steady drawing allocates nothing.
#pragma once

#include "toolkit/graphics/MoxRect.h"

#include <span>
#include <vector>

struct MoxPointF {
    float x = 0.0f;
    float y = 0.0f;
};

class CMoxRasterizer {
public:
    // Starts a shape that is drawn only inside bounds (device pixels, not empty).
    void Begin(const CMoxRect& bounds);
    // A closed polygon in device coordinates.
    void AddPolygon(std::span<const MoxPointF> points);
    // Coverage 0-1 of the pixels of device row y of bounds, left to right; call
    // once per row, top to bottom.
    const float* CoverageRow(int y);
    const CMoxRect& Bounds() const { return bounds_; }

private:
    void AddEdge(MoxPointF from, MoxPointF to);

    CMoxRect bounds_;
    int stride_ = 0;
    std::vector<float> area_;
};
