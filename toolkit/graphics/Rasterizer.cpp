/*
 * Implements the accumulation rasterizer. begin sizes and zeroes the area buffer. addPolygon
 * shifts each edge into bounds-relative coordinates, and addEdge spreads the signed area each edge
 * sweeps over the cells of every row it crosses. coverageRow then turns a row into coverage with a
 * running sum. Calls go begin, every addPolygon, then coverageRow per row, because coverageRow
 * overwrites that row's area with coverage.
 */
#include "toolkit/graphics/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sorrel::toolkit {

void Rasterizer::begin(const Rect& bounds)
{
    bounds_ = bounds;
    // Two spare columns take the area that edges at the right border hand on.
    stride_ = bounds.width() + 2;
    const std::size_t needed = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(bounds.height());
    if (area_.size() < needed)
        area_.resize(needed);
    // Only the part this shape uses is zeroed; a larger buffer from an earlier shape keeps its
    // size.
    std::fill_n(area_.begin(), needed, 0.0f);
}

void Rasterizer::addPolygon(std::span<const PointF> points)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PointF& from = points[i];
        // The last point joins back to the first, so the polygon need not repeat its start.
        const PointF& to = points[(i + 1) % points.size()];
        addEdge({from.x - static_cast<float>(bounds_.left), from.y - static_cast<float>(bounds_.top)},
                {to.x - static_cast<float>(bounds_.left), to.y - static_cast<float>(bounds_.top)});
    }
}

void Rasterizer::addEdge(PointF from, PointF to)
{
    // A horizontal edge sweeps no height and so adds no area.
    if (from.y == to.y)
        return;
    float direction = 1.0f;
    // Edges are walked top to bottom. The sign keeps winding: a downward edge adds area and an
    // upward one subtracts it, so a closed outline sums to zero after its right edge.
    if (from.y > to.y) {
        std::swap(from, to);
        direction = -1.0f;
    }
    const auto width = static_cast<float>(bounds_.width());
    const auto height = static_cast<float>(bounds_.height());
    const float dxdy = (to.x - from.x) / (to.y - from.y);
    // The part above the bounds is cut off, moving x along the edge by the same slope.
    if (from.y < 0.0f) {
        from.x -= from.y * dxdy;
        from.y = 0.0f;
    }
    if (to.y > height) {
        to.x -= (to.y - height) * dxdy;
        to.y = height;
    }
    if (from.y >= to.y)
        return;
    float x = from.x;
    // For example, to.y = 5.25 gives rows up to 5, the partly covered row included.
    const int lastRow = std::min(bounds_.height(), static_cast<int>(std::ceil(to.y)));
    for (int y = static_cast<int>(from.y); y < lastRow; ++y) {
        float* row = area_.data() + static_cast<std::size_t>(y) * stride_;
        // The height of the edge inside this row, e.g. from.y = 2.25 gives 0.75 in row 2.
        const float dy = std::min(static_cast<float>(y + 1), to.y) - std::max(static_cast<float>(y), from.y);
        const float next = x + dxdy * dy;
        const float d = dy * direction;
        // Area left of the bounds counts at the left border; right of it, nowhere.
        const float x0 = std::clamp(std::min(x, next), 0.0f, width);
        const float x1 = std::clamp(std::max(x, next), 0.0f, width);
        const float x0floor = std::floor(x0);
        const int x0i = static_cast<int>(x0floor);
        const float x1ceil = std::ceil(x1);
        const int x1i = static_cast<int>(x1ceil);
        // The edge stays inside one pixel column here. Area right of its mean x goes to the next
        // cell, e.g. x0 = 3.2, x1 = 3.6, middle = 0.4: row[3] gets 0.6d and row[4] gets 0.4d. With
        // x0 at width, x0i + 1 is width + 1, the last spare column.
        if (x1i <= x0i + 1) {
            const float middle = 0.5f * (x0 + x1) - x0floor;
            row[x0i] += d - d * middle;
            row[x0i + 1] += d * middle;
        } else {
            // s is the share of d per unit of x. a0 and am are the triangles the edge cuts off in
            // its first and last cells; the cells between take s each.
            const float s = 1.0f / (x1 - x0);
            const float x0f = x0 - x0floor;
            const float a0 = 0.5f * s * (1.0f - x0f) * (1.0f - x0f);
            const float x1f = x1 - x1ceil + 1.0f;
            const float am = 0.5f * s * x1f * x1f;
            row[x0i] += d * a0;
            if (x1i == x0i + 2) {
                row[x0i + 1] += d * (1.0f - a0 - am);
            } else {
                const float a1 = s * (1.5f - x0f);
                row[x0i + 1] += d * (a1 - a0);
                for (int xi = x0i + 2; xi < x1i - 1; ++xi)
                    row[xi] += d * s;
                const float a2 = a1 + static_cast<float>(x1i - x0i - 3) * s;
                row[x1i - 1] += d * (1.0f - a2 - am);
            }
            // With x1 clamped to width, x1i is at most width, inside the spare columns.
            row[x1i] += d * am;
        }
        x = next;
    }
}

const float* Rasterizer::coverageRow(int y)
{
    float* row = area_.data() + static_cast<std::size_t>(y) * stride_;
    float sum = 0.0f;
    for (int x = 0; x < bounds_.width(); ++x) {
        sum += row[x];
        // fabs counts either winding as covered, and the clamp caps overlapping areas at 1.
        row[x] = std::min(1.0f, std::fabs(sum));
    }
    return row;
}

} // namespace sorrel::toolkit
