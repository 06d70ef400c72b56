// Drawing on a target bitmap in logical coordinates. This base is the window
// context: it draws on a native window's surface, copies bitmaps as they are (the
// screen ignores alpha), lets shapes replace what they cover, and presents what
// it touched when it ends; a window context lives for one paint. The offscreen
// context (derived) blends into a bitmap of its own.
//
// Shapes are anti-aliased. Fills take pixel edges at whole coordinates, so a
// rectangle (0, 0, 10, 10) covers exactly 10 x 10 pixels; lines and outlines run
// through pixel centres, so a 1-pixel line at a whole coordinate covers one row.
#pragma once

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Rasterizer.h"
#include "toolkit/graphics/Rect.h"
#include "toolkit/graphics/Scale.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace sorrel::toolkit {

class NativeWindow;
struct ProportionalFont;

class DrawContext {
public:
    explicit DrawContext(NativeWindow& window);
    virtual ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    virtual void moveTo(float x, float y) { current_ = {x, y}; }
    virtual PointF getCurrentPoint() const { return current_; }
    // A line from the current point, which then moves there.
    virtual void lineTo(float x, float y);
    virtual void drawLine(float x1, float y1, float x2, float y2);

    void clearRect(const Rect& rect) { clearRect(rect.left, rect.top, rect.width(), rect.height()); }
    void clearRect(int x, int y, int width, int height) { clearRect(float(x), float(y), float(width), float(height)); }
    virtual void clearRect(float x, float y, float width, float height) { clearRectImpl(x, y, width, height); }
    void fillRect(const Rect& rect) { fillRect(rect.left, rect.top, rect.width(), rect.height()); }
    void fillRect(int x, int y, int width, int height) { fillRect(float(x), float(y), float(width), float(height)); }
    virtual void fillRect(float x, float y, float width, float height);
    void frameRect(const Rect& rect) { frameRect(rect.left, rect.top, rect.width(), rect.height()); }
    void frameRect(int x, int y, int width, int height) { frameRect(float(x), float(y), float(width), float(height)); }
    virtual void frameRect(float x, float y, float width, float height);

    // Pies and arcs of the ellipse in the box (x, y, width, height); angles in
    // degrees from the positive x axis, clockwise.
    virtual void fillPie(float x, float y, float width, float height, float start, float sweep);
    void fillPie(int x, int y, int width, int height, float start, float sweep)
    {
        fillPie(float(x), float(y), float(width), float(height), start, sweep);
    }
    virtual void drawArc(float x, float y, float width, float height, float start, float sweep);
    void drawArc(int x, int y, int width, int height, float start, float sweep)
    {
        drawArc(float(x), float(y), float(width), float(height), start, sweep);
    }
    // Makes a pie transparent black.
    virtual void clearPie(float x, float y, float width, float height, float start, float sweep);
    void clearPie(int x, int y, int width, int height, float start, float sweep)
    {
        clearPie(float(x), float(y), float(width), float(height), start, sweep);
    }

    void drawBitmap(const Rect& rect, const Bitmap& bitmap, int sx, int sy)
    {
        drawBitmap(rect.left, rect.top, rect.width(), rect.height(), bitmap, sx, sy);
    }
    virtual void drawBitmap(int x, int y, int width, int height, const Bitmap& bitmap, int sx, int sy)
    {
        copyBitmap(x, y, width, height, bitmap, sx, sy);
    }
    void drawBitmapAlpha(const Rect& rect, const Bitmap& bitmap, float alpha, int sx, int sy)
    {
        drawBitmapAlpha(rect.left, rect.top, rect.width(), rect.height(), bitmap, alpha, sx, sy);
    }
    virtual void drawBitmapAlpha(int x, int y, int width, int height, const Bitmap& bitmap, float alpha, int sx,
                                 int sy)
    {
        copyBitmapAlpha(x, y, width, height, bitmap, alpha, sx, sy);
    }
    virtual void drawBitmapLighten(int, int, int, int, const Bitmap&, int, int) {}
    // As drawBitmap for a piece (sx, sy, width, height) of a bitmap whose top left
    // lies at (x - sx, y - sy): every device pixel takes the bitmap's pixel at the
    // same device distance from that corner, so pieces drawn one by one equal the
    // whole drawn at once at every scale. drawBitmap instead fits the source's
    // device pixels to the place, which at 1.5 may take a pixel more or less.
    void drawBitmapPiece(int x, int y, int width, int height, const Bitmap& bitmap, int sx, int sy);

    void setPenColor(std::uint32_t colour) { penColour_ = colour; }
    void setPenWidth(float width) { penWidth_ = width; }
    void setFillColor(std::uint32_t colour) { fillColour_ = colour; }
    float getPenWidth() const { return penWidth_; }

    // Fixed-width text from a strip of 128 glyphs: glyph c at y = c x glyph height.
    // A width or height of 0 takes the strip's width and height / 128.
    void drawText(int x, int y, const char* text, int length, const Bitmap& font, int glyphWidth, int glyphHeight);
    // Proportional text tinted with colour, cut where widthLimit is used up.
    void drawProportionalText(int x, int y, const char* text, int widthLimit, const ProportionalFont& font,
                              std::uint32_t colour);

    Bitmap* getTarget() const { return target_; }

protected:
    enum class Compositing { Copy, Over };

    // Where a clipped copy reads and writes, in device pixels. The source has
    // sourceWidth x sourceHeight pixels from (sx, sy) for it; where the place is a
    // pixel larger (at 1.5), its last column or row repeats.
    struct CopyArea {
        int x = 0;
        int y = 0;
        int sx = 0;
        int sy = 0;
        int width = 0;
        int height = 0;
        int sourceWidth = 0;
        int sourceHeight = 0;
    };

    // The target may still be under construction: only its address is kept.
    DrawContext(Bitmap& target, Scale scale, Compositing compositing);

    // Runs rowOp(to, from, count) over the area's runs of target and source pixels.
    template <typename RowOp>
    static void copyRows(Bitmap& target, const Bitmap& source, const CopyArea& area, RowOp rowOp)
    {
        const int run = std::min(area.width, area.sourceWidth);
        for (int row = 0; row < area.height; ++row) {
            std::uint32_t* to = target.row(area.y + row) + area.x;
            const std::uint32_t* from = source.row(area.sy + std::min(row, area.sourceHeight - 1)) + area.sx;
            rowOp(to, from, run);
            for (int column = run; column < area.width; ++column)
                rowOp(to + column, from + area.sourceWidth - 1, 1);
        }
    }

    virtual void clearRectImpl(float x, float y, float width, float height);
    virtual void copyBitmap(int x, int y, int width, int height, const Bitmap& bitmap, int sx, int sy);
    virtual void copyBitmapAlpha(int x, int y, int width, int height, const Bitmap& bitmap, float alpha, int sx,
                                 int sy);

    // Clips the copy and maps it to device pixels: a negative position moves the
    // other rectangle by the same amount, and both bitmaps cut it. False when
    // nothing is left, the scales differ or the source is the target.
    bool clipCopy(int x, int y, int width, int height, const Bitmap& source, int sx, int sy, CopyArea& area) const;
    // Device rectangle of a logical float rectangle, cut to the target.
    Rect deviceRect(float x, float y, float width, float height) const;
    // Device coordinates of shapes; the target's far edges map to its device size.
    float deviceX(float x) const;
    float deviceY(float y) const;

    Bitmap* target_;

private:
    enum class Coverage { Paint, Clear };
    enum class Anchor { Place, Origin };

    void touch(const Rect& deviceRect);
    float scale() const { return target_->getScale().factor(); }
    PointF strokePoint(float x, float y) const;
    // Points of a pie in points_; false when it is empty.
    bool buildPie(float x, float y, float width, float height, float start, float sweep);
    void addEllipseArc(PointF centre, float radiusX, float radiusY, float start, float sweep, bool forward);
    void fillPoints(std::uint32_t colour, Coverage coverage);

    NativeWindow* window_ = nullptr;
    Compositing compositing_;
    Anchor anchor_ = Anchor::Place;
    std::uint32_t penColour_ = 0xFF000000u;
    std::uint32_t fillColour_ = 0xFF000000u;
    float penWidth_ = 1.0f;
    PointF current_;
    Rasterizer rasterizer_;
    std::vector<PointF> points_;
    std::vector<std::size_t> polygonEnds_;
    Bitmap glyph_;
    std::optional<Rect> touched_;
};

} // namespace sorrel::toolkit
