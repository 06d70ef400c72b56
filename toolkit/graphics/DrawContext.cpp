/*
 * Draws shapes, bitmap copies and text on a target bitmap, turning logical coordinates into device
 * pixels through the target's scale. A shape is built as polygons in points_, with polygonEnds_
 * marking where each polygon ends. fillPoints then bounds them in device pixels, hands them to the
 * rasterizer, and merges each row's coverage into the locked target by copying, blending over or
 * clearing. Bitmap copies pass through clipCopy, which clips in logical pixels before mapping to
 * device pixels, and then through copyRows. Each write reports its device rectangle to touch, and
 * a window context presents their union when it is destroyed.
 */
#include "toolkit/graphics/DrawContext.h"

#include "toolkit/graphics/ProportionalFont.h"
#include "toolkit/platform/Log.h"
#include "toolkit/platform/NativeWindow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorrel::toolkit {

namespace {

// Multiplying by this turns degrees into radians.
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
// Largest distance in device pixels between a curve and the segments drawn for it.
constexpr float kCurveTolerance = 0.2f;
// Caps the segments of one arc, however large its radius or sweep.
constexpr int kMaxCurveSegments = 720;

std::uint32_t channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFFu; }

// Rounds to the nearest whole number and clamps into 0..255, so blend results outside the byte
// range saturate instead of wrapping.
std::uint32_t toByte(float value) { return static_cast<std::uint32_t>(std::clamp(std::lround(value), 0l, 255l)); }

// Straight-alpha "over" of colour covering the given fraction of the pixel.
std::uint32_t paintOver(std::uint32_t target, std::uint32_t colour, float coverage)
{
    // This is the source alpha as a fraction, reduced by coverage. An opaque colour at coverage
    // 0.5 gives 0.5.
    const float source = static_cast<float>(channel(colour, 24)) / 255.0f * coverage;
    if (source <= 0.0f)
        return target;
    // The target keeps only what the source lets through. An opaque target under a source of 0.5
    // keeps 0.5, so the result alpha is 1.0.
    const float kept = static_cast<float>(channel(target, 24)) / 255.0f * (1.0f - source);
    const float alpha = source + kept;
    std::uint32_t result = toByte(alpha * 255.0f) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        // Each colour channel is weighted by each side's alpha share and divided by the result
        // alpha, which keeps colours straight. alpha is positive here because source is.
        const float mixed = (static_cast<float>(channel(colour, shift)) * source +
                             static_cast<float>(channel(target, shift)) * kept) / alpha;
        result |= toByte(mixed) << shift;
    }
    return result;
}

// Moves every channel towards the colour by the covered fraction.
std::uint32_t paintCopy(std::uint32_t target, std::uint32_t colour, float coverage)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto from = static_cast<float>(channel(target, shift));
        // Alpha is interpolated like the colour channels, so a half-covered pixel also moves
        // halfway towards the colour's alpha.
        result |= toByte(from + (static_cast<float>(channel(colour, shift)) - from) * coverage) << shift;
    }
    return result;
}

// Takes away the covered fraction of the alpha; fully covered pixels become 0.
std::uint32_t clearCovered(std::uint32_t target, float coverage)
{
    const std::uint32_t alpha = toByte(static_cast<float>(channel(target, 24)) * (1.0f - coverage));
    // A pixel whose alpha rounds to 0 loses its colour bits as well, so it is stored as 0.
    return alpha == 0 ? 0u : (alpha << 24) | (target & 0x00FFFFFFu);
}

// A whole coordinate the integer pixel rules can take.
bool isWhole(float at) { return at == std::floor(at) && std::fabs(at) < 1.0e6f; }

// One axis of a copy in logical pixels: a negative start on either side moves
// both starts by the same amount, and both bitmaps cut the length.
bool clipAxis(int& to, int& from, int& length, int targetSize, int sourceSize)
{
    // Example: to = -3, from = 2, length 10, target 20, source 8. The shift is 3, giving to 0,
    // from 5 and length min(7, 20, 3) = 3.
    const int shift = std::max({0, -to, -from});
    to += shift;
    from += shift;
    length = std::min({length - shift, targetSize - to, sourceSize - from});
    return length > 0;
}

} // namespace

// A window context copies rather than blends, and sizes its glyph bitmap to the window surface's
// scale.
DrawContext::DrawContext(NativeWindow& window)
    : target_(&window.getSurface()), window_(&window), compositing_(Compositing::Copy),
      glyph_(window.getSurface().getScale())
{
}

// With no window, this context never presents and touch keeps no record.
DrawContext::DrawContext(Bitmap& target, Scale scale, Compositing compositing)
    : target_(&target), compositing_(compositing), glyph_(scale)
{
}

DrawContext::~DrawContext()
{
    // The union of every device rectangle written during this context's life is presented once
    // here, after passing through the scale's covering.
    if (window_ != nullptr && touched_) {
        window_->present(target_->getScale().covering(*touched_));
    }
}

void DrawContext::touch(const Rect& deviceRect)
{
    // Empty rectangles are ignored, so they never widen the union.
    if (window_ != nullptr && !deviceRect.isEmpty())
        touched_ = touched_ ? touched_->unite(deviceRect) : deviceRect;
}

Rect DrawContext::deviceRect(float x, float y, float width, float height) const
{
    // Each edge is rounded separately rather than the size, so rectangles that share a logical
    // edge also share a device edge.
    const Rect rect{static_cast<int>(std::lround(deviceX(x))), static_cast<int>(std::lround(deviceY(y))),
                    static_cast<int>(std::lround(deviceX(x + width))),
                    static_cast<int>(std::lround(deviceY(y + height)))};
    return rect.intersect({0, 0, target_->getDeviceWidth(), target_->getDeviceHeight()});
}

float DrawContext::deviceX(float x) const
{
    // Whole coordinates take the bitmap's own edges (its far edge included); others scale.
    return isWhole(x) ? static_cast<float>(target_->deviceX(static_cast<int>(x))) : target_->getScale().toDevice(x);
}

float DrawContext::deviceY(float y) const
{
    return isWhole(y) ? static_cast<float>(target_->deviceY(static_cast<int>(y))) : target_->getScale().toDevice(y);
}

PointF DrawContext::strokePoint(float x, float y) const
{
    // The middle of the pixel's device pixels, however its edges round.
    const Scale scale = target_->getScale();
    const auto middle = [scale](float at) {
        return at == std::floor(at) ? (scale.toDevice(at) + scale.toDevice(at + 1.0f)) * 0.5f
                                    : (at + 0.5f) * scale.factor();
    };
    return {middle(x), middle(y)};
}

// This context clears to opaque white, not to transparent. A failed lock leaves the target
// untouched.
void DrawContext::clearRectImpl(float x, float y, float width, float height)
{
    const Rect area = deviceRect(x, y, width, height);
    if (area.isEmpty() || target_->lockBits() == nullptr)
        return;
    for (int row = area.top; row < area.bottom; ++row)
        std::fill(target_->row(row) + area.left, target_->row(row) + area.right, 0xFFFFFFFFu);
    target_->unlockBits();
    touch(area);
}

bool DrawContext::clipCopy(int x, int y, int width, int height, const Bitmap& source, int sx, int sy,
                               CopyArea& area) const
{
    // Copying from the target itself, from an empty source or onto an empty target does nothing.
    if (&source == target_ || source.isEmpty() || target_->isEmpty())
        return false;
    const Scale scale = target_->getScale();
    if (source.getScale() != scale) {
        logMessage("CMoxDrawContext::CopyBitmap() - Scales differ.");
        return false;
    }
    // Both axes are clipped in logical pixels before any mapping, so the device area always comes
    // from a logical rectangle inside both bitmaps.
    if (!clipAxis(x, sx, width, target_->getWidth(), source.getWidth()) ||
        !clipAxis(y, sy, height, target_->getHeight(), source.getHeight()))
        return false;
    area.x = target_->deviceX(x);
    area.y = target_->deviceY(y);
    // Each device extent is the difference of its mapped edges, capped at the target's device
    // size.
    area.width = std::min(target_->deviceX(x + width), target_->getDeviceWidth()) - area.x;
    area.height = std::min(target_->deviceY(y + height), target_->getDeviceHeight()) - area.y;
    if (anchor_ == Anchor::Origin) {
        // Pieces of one bitmap keep its device grid, so they join as the whole would.
        area.sx = area.x - scale.toDevice(x - sx);
        area.sy = area.y - scale.toDevice(y - sy);
        // Everything right of and below the source start is available; the copied area shrinks to
        // fit it.
        area.sourceWidth = source.getDeviceWidth() - area.sx;
        area.sourceHeight = source.getDeviceHeight() - area.sy;
        area.width = std::min(area.width, area.sourceWidth);
        area.height = std::min(area.height, area.sourceHeight);
    } else {
        // Place anchor: the source rectangle is mapped by its own edges. Its device size can
        // differ by one from the target's, and copyRows then repeats the last column or row.
        area.sx = source.deviceX(sx);
        area.sy = source.deviceY(sy);
        area.sourceWidth = source.deviceX(sx + width) - area.sx;
        area.sourceHeight = source.deviceY(sy + height) - area.sy;
    }
    return area.width > 0 && area.height > 0 && area.sourceWidth > 0 && area.sourceHeight > 0;
}

void DrawContext::drawBitmapPiece(int x, int y, int width, int height, const Bitmap& bitmap, int sx, int sy)
{
    // clipCopy reads anchor_, which is set only around this call so the virtual drawBitmap picks
    // it up, and then reset to Place.
    anchor_ = Anchor::Origin;
    drawBitmap(x, y, width, height, bitmap, sx, sy);
    anchor_ = Anchor::Place;
}

void DrawContext::copyBitmap(int x, int y, int width, int height, const Bitmap& bitmap, int sx, int sy)
{
    CopyArea area;
    if (!clipCopy(x, y, width, height, bitmap, sx, sy, area) || target_->lockBits() == nullptr)
        return;
    // Rows are copied verbatim, alpha included.
    copyRows(*target_, bitmap, area, [](std::uint32_t* to, const std::uint32_t* from, int count) {
        std::copy_n(from, count, to);
    });
    target_->unlockBits();
    touch(Rect::fromSize(area.x, area.y, area.width, area.height));
}

void DrawContext::copyBitmapAlpha(int x, int y, int width, int height, const Bitmap& bitmap, float, int sx,
                                      int sy)
{
    // The alpha argument is ignored here, so a window context copies as it does for drawBitmap.
    copyBitmap(x, y, width, height, bitmap, sx, sy);
}

void DrawContext::fillPoints(std::uint32_t colour, Coverage coverage)
{
    // The bounds start inverted, so the points set them. Points beyond the target are cut off by
    // the intersect below.
    float left = static_cast<float>(target_->getDeviceWidth());
    float top = static_cast<float>(target_->getDeviceHeight());
    float right = 0.0f;
    float bottom = 0.0f;
    for (const PointF& point : points_) {
        left = std::min(left, point.x);
        top = std::min(top, point.y);
        right = std::max(right, point.x);
        bottom = std::max(bottom, point.y);
    }
    // Floor and ceil take in every pixel that a polygon edge partly covers.
    const Rect bounds =
        Rect{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                 static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(bottom))}
            .intersect({0, 0, target_->getDeviceWidth(), target_->getDeviceHeight()});
    if (points_.empty() || bounds.isEmpty() || target_->lockBits() == nullptr)
        return;
    rasterizer_.begin(bounds);
    std::size_t first = 0;
    // Each polygon is the slice of points_ between the previous end and its own end.
    for (const std::size_t end : polygonEnds_) {
        rasterizer_.addPolygon(std::span(points_).subspan(first, end - first));
        first = end;
    }
    for (int y = 0; y < bounds.height(); ++y) {
        // Coverage rows are indexed from the top of the bounds, so row y belongs to target row
        // bounds.top + y.
        const float* covered = rasterizer_.coverageRow(y);
        std::uint32_t* row = target_->row(bounds.top + y) + bounds.left;
        for (int x = 0; x < bounds.width(); ++x) {
            if (covered[x] <= 0.0f)
                continue;
            // Clear ignores the colour. Paint blends with over or copy, according to the context's
            // compositing.
            row[x] = coverage == Coverage::Clear     ? clearCovered(row[x], covered[x])
                     : compositing_ == Compositing::Over ? paintOver(row[x], colour, covered[x])
                                                         : paintCopy(row[x], colour, covered[x]);
        }
    }
    target_->unlockBits();
    touch(bounds);
}

void DrawContext::lineTo(float x, float y)
{
    drawLine(current_.x, current_.y, x, y);
    current_ = {x, y};
}

void DrawContext::drawLine(float x1, float y1, float x2, float y2)
{
    const PointF from = strokePoint(x1, y1);
    const PointF to = strokePoint(x2, y2);
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    // A line whose ends map to the same device point draws nothing.
    if (length <= 0.0f)
        return;
    const float half = penWidth_ * scale() * 0.5f;
    // (nx, ny) is the unit normal scaled to half the pen width. Take ends mapped to (0.5, 0.5) and
    // (10.5, 0.5), pen 1 and scale 1: it gives (0, 0.5), a quad from y 0 to 1 that covers exactly
    // one row.
    const float nx = -(to.y - from.y) / length * half;
    const float ny = (to.x - from.x) / length * half;
    points_ = {{from.x + nx, from.y + ny}, {to.x + nx, to.y + ny}, {to.x - nx, to.y - ny}, {from.x - nx, from.y - ny}};
    polygonEnds_ = {points_.size()};
    fillPoints(penColour_, Coverage::Paint);
}

void DrawContext::fillRect(float x, float y, float width, float height)
{
    if (width <= 0.0f || height <= 0.0f)
        return;
    // Fills use deviceX and deviceY, so whole coordinates land on pixel edges rather than pixel
    // centres.
    const float left = deviceX(x);
    const float top = deviceY(y);
    const float right = deviceX(x + width);
    const float bottom = deviceY(y + height);
    points_ = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    polygonEnds_ = {points_.size()};
    fillPoints(fillColour_, Coverage::Paint);
}

void DrawContext::frameRect(float x, float y, float width, float height)
{
    if (width < 0.0f || height < 0.0f)
        return;
    // The frame strokes through pixel centres. The outer rectangle extends half a pen beyond the
    // centres, and the hole is inset by the same half pen.
    const PointF topLeft = strokePoint(x, y);
    const PointF bottomRight = strokePoint(x + width, y + height);
    const float half = penWidth_ * scale() * 0.5f;
    const float outerLeft = topLeft.x - half;
    const float outerTop = topLeft.y - half;
    const float outerRight = bottomRight.x + half;
    const float outerBottom = bottomRight.y + half;
    points_ = {{outerLeft, outerTop}, {outerRight, outerTop}, {outerRight, outerBottom}, {outerLeft, outerBottom}};
    polygonEnds_ = {points_.size()};
    const float innerLeft = topLeft.x + half;
    const float innerTop = topLeft.y + half;
    const float innerRight = bottomRight.x - half;
    const float innerBottom = bottomRight.y - half;
    // When the pen is as wide as the frame, no hole is added and the frame fills solid.
    if (innerLeft < innerRight && innerTop < innerBottom) {
        // The hole runs the other way round.
        points_.insert(points_.end(),
                       {{innerLeft, innerTop}, {innerLeft, innerBottom}, {innerRight, innerBottom}, {innerRight, innerTop}});
        polygonEnds_.push_back(points_.size());
    }
    fillPoints(penColour_, Coverage::Paint);
}

void DrawContext::addEllipseArc(PointF centre, float radiusX, float radiusY, float start, float sweep,
                                    bool forward)
{
    const float radius = std::max(radiusX, radiusY);
    // This is the chord angle whose gap to the curve equals the tolerance. Radius 100 gives
    // 2·acos(0.998) ≈ 0.126 rad, so a full circle takes ceil(6.283 / 0.126) = 50 segments.
    const float step = radius > kCurveTolerance ? 2.0f * std::acos(1.0f - kCurveTolerance / radius) : 1.0f;
    const int segments = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep * kDegrees) / step)), 1,
                                    kMaxCurveSegments);
    // Vertices a little outside the curve give the segments the curve's area.
    const float segmentAngle = std::fabs(sweep * kDegrees) / static_cast<float>(segments);
    // A chord of angle a cuts r²·sin(a)/2 against the sector's r²·a/2. Scaling the radii by sqrt(a
    // / sin a) makes the two areas equal.
    const float areaScale = segmentAngle > 0.0f ? std::sqrt(segmentAngle / std::sin(segmentAngle)) : 1.0f;
    radiusX *= areaScale;
    radiusY *= areaScale;
    for (int i = 0; i <= segments; ++i) {
        // With forward false, the same points are emitted in reverse, so drawArc's inner arc
        // closes the band into one polygon.
        const int at = forward ? i : segments - i;
        const float angle = (start + sweep * static_cast<float>(at) / static_cast<float>(segments)) * kDegrees;
        const float cosine = std::cos(angle);
        const float sine = std::sin(angle);
        // The point of the ellipse in that direction, as angles of ellipses are meant.
        const float denominator = std::hypot(radiusY * cosine, radiusX * sine);
        // This is the polar radius of an ellipse: radiusX·radiusY divided by the hypotenuse above.
        // A degenerate ellipse collapses to the centre.
        const float distance = denominator > 0.0f ? radiusX * radiusY / denominator : 0.0f;
        points_.push_back({centre.x + distance * cosine, centre.y + distance * sine});
    }
}

bool DrawContext::buildPie(float x, float y, float width, float height, float start, float sweep)
{
    points_.clear();
    if (width <= 0.0f || height <= 0.0f || sweep == 0.0f)
        return false;
    const float factor = scale();
    // A pie's centre and radii are plain scaled coordinates; they do not pass through deviceX's
    // edge rule.
    const PointF centre{(x + width * 0.5f) * factor, (y + height * 0.5f) * factor};
    // A full circle gets no centre vertex, so its outline alone is the polygon. Partial sweeps
    // become a wedge from the centre.
    if (std::fabs(sweep) < 360.0f)
        points_.push_back(centre);
    // Sweeps beyond one turn are clamped to ±360 degrees, so an arc never overlaps itself.
    addEllipseArc(centre, width * 0.5f * factor, height * 0.5f * factor, start, std::clamp(sweep, -360.0f, 360.0f), true);
    polygonEnds_ = {points_.size()};
    return true;
}

void DrawContext::fillPie(float x, float y, float width, float height, float start, float sweep)
{
    if (buildPie(x, y, width, height, start, sweep))
        fillPoints(fillColour_, Coverage::Paint);
}

void DrawContext::clearPie(float x, float y, float width, float height, float start, float sweep)
{
    if (buildPie(x, y, width, height, start, sweep))
        fillPoints(0, Coverage::Clear);
}

void DrawContext::drawArc(float x, float y, float width, float height, float start, float sweep)
{
    if (width < 0.0f || height < 0.0f || sweep == 0.0f)
        return;
    const float factor = scale();
    const PointF topLeft = strokePoint(x, y);
    // The arc's box starts at the stroke point of its top-left corner, so the outline runs through
    // pixel centres like frameRect's.
    const PointF centre{topLeft.x + width * 0.5f * factor, topLeft.y + height * 0.5f * factor};
    const float half = penWidth_ * factor * 0.5f;
    const float radiusX = width * 0.5f * factor;
    const float radiusY = height * 0.5f * factor;
    sweep = std::clamp(sweep, -360.0f, 360.0f);
    points_.clear();
    // The outer arc runs forward and the inner one backward, forming a closed band one pen wide;
    // the inner radii never go below 0.
    addEllipseArc(centre, radiusX + half, radiusY + half, start, sweep, true);
    addEllipseArc(centre, std::max(0.0f, radiusX - half), std::max(0.0f, radiusY - half), start, sweep, false);
    polygonEnds_ = {points_.size()};
    fillPoints(penColour_, Coverage::Paint);
}

void DrawContext::drawText(int x, int y, const char* text, int length, const Bitmap& font, int glyphWidth,
                               int glyphHeight)
{
    if (text == nullptr)
        return;
    const int width = glyphWidth != 0 ? glyphWidth : font.getWidth();
    // With no glyph height given, the strip is taken as 128 glyphs stacked vertically.
    const int height = glyphHeight != 0 ? glyphHeight : font.getHeight() / 128;
    for (int i = 0; i < length && text[i] != '\0'; ++i) {
        // The source y is the character code times the glyph height, in the strip's logical
        // pixels.
        drawBitmap(x, y, width, height, font, 0, static_cast<unsigned char>(text[i]) * height);
        x += width;
    }
}

void DrawContext::drawProportionalText(int x, int y, const char* text, int widthLimit,
                                           const ProportionalFont& font, std::uint32_t colour)
{
    if (text == nullptr || font.bitmap == nullptr || font.bitmap->isEmpty() || font.glyphHeight <= 0)
        return;
    const Bitmap& strip = *font.bitmap;
    if (glyph_.getScale() != strip.getScale()) {
        logMessage("CMoxDrawContext::DrawProportionalText() - Scales differ.");
        return;
    }
    // One glyph bitmap for the context's life, made again only for a larger font.
    if (glyph_.getWidth() != strip.getWidth() || glyph_.getHeight() != font.glyphHeight) {
        if (!glyph_.create(strip.getWidth(), font.glyphHeight))
            return;
    }
    int left = widthLimit;
    for (const char* at = text; *at != '\0' && left > 0; ++at) {
        // Codes are masked to 0..127, so they index the font's arrays within the 128 glyphs.
        const auto c = static_cast<unsigned char>(*at) & 0x7F;
        // Each glyph is tinted into glyph_ first, and glyph_ is then drawn like any bitmap.
        glyph_.tintCopyFrom(colour, strip, 0, c * font.glyphHeight);
        // The last glyph is cut to the width still left, so text stops exactly at widthLimit.
        drawBitmap(x, y, std::min(font.glyphWidths[c], left), font.glyphHeight, glyph_, 0, 0);
        x += font.advances[c];
        left -= font.advances[c];
    }
}

} // namespace sorrel::toolkit
