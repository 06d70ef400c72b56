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

#include "toolkit/graphics/MoxBmp.h"
#include "toolkit/graphics/MoxRasterizer.h"
#include "toolkit/graphics/MoxRect.h"

#include <cstdint>
#include <optional>
#include <vector>

class CMoxNativeWindow;
struct MoxProportionalFont;

class CMoxDrawContext {
public:
    explicit CMoxDrawContext(CMoxNativeWindow& window);
    virtual ~CMoxDrawContext();
    CMoxDrawContext(const CMoxDrawContext&) = delete;
    CMoxDrawContext& operator=(const CMoxDrawContext&) = delete;

    virtual void MoveTo(float x, float y) { current_ = {x, y}; }
    virtual MoxPointF GetCurrentPoint() const { return current_; }
    // A line from the current point, which then moves there.
    virtual void LineTo(float x, float y);
    virtual void DrawLine(float x1, float y1, float x2, float y2);

    void ClearRect(const CMoxRect& rect) { ClearRect(rect.left, rect.top, rect.Width(), rect.Height()); }
    void ClearRect(int x, int y, int width, int height) { ClearRect(float(x), float(y), float(width), float(height)); }
    virtual void ClearRect(float x, float y, float width, float height) { ClearRectImpl(x, y, width, height); }
    void FillRect(const CMoxRect& rect) { FillRect(rect.left, rect.top, rect.Width(), rect.Height()); }
    void FillRect(int x, int y, int width, int height) { FillRect(float(x), float(y), float(width), float(height)); }
    virtual void FillRect(float x, float y, float width, float height);
    void FrameRect(const CMoxRect& rect) { FrameRect(rect.left, rect.top, rect.Width(), rect.Height()); }
    void FrameRect(int x, int y, int width, int height) { FrameRect(float(x), float(y), float(width), float(height)); }
    virtual void FrameRect(float x, float y, float width, float height);

    // Pies and arcs of the ellipse in the box (x, y, width, height); angles in
    // degrees from the positive x axis, clockwise.
    virtual void FillPie(float x, float y, float width, float height, float start, float sweep);
    void FillPie(int x, int y, int width, int height, float start, float sweep)
    {
        FillPie(float(x), float(y), float(width), float(height), start, sweep);
    }
    virtual void DrawArc(float x, float y, float width, float height, float start, float sweep);
    void DrawArc(int x, int y, int width, int height, float start, float sweep)
    {
        DrawArc(float(x), float(y), float(width), float(height), start, sweep);
    }
    // Makes a pie transparent black.
    virtual void ClearPie(float x, float y, float width, float height, float start, float sweep);
    void ClearPie(int x, int y, int width, int height, float start, float sweep)
    {
        ClearPie(float(x), float(y), float(width), float(height), start, sweep);
    }

    void DrawBitmap(const CMoxRect& rect, const CMoxBmp& bitmap, int sx, int sy)
    {
        DrawBitmap(rect.left, rect.top, rect.Width(), rect.Height(), bitmap, sx, sy);
    }
    virtual void DrawBitmap(int x, int y, int width, int height, const CMoxBmp& bitmap, int sx, int sy)
    {
        CopyBitmap(x, y, width, height, bitmap, sx, sy);
    }
    void DrawBitmapAlpha(const CMoxRect& rect, const CMoxBmp& bitmap, float alpha, int sx, int sy)
    {
        DrawBitmapAlpha(rect.left, rect.top, rect.Width(), rect.Height(), bitmap, alpha, sx, sy);
    }
    virtual void DrawBitmapAlpha(int x, int y, int width, int height, const CMoxBmp& bitmap, float alpha, int sx,
                                 int sy)
    {
        CopyBitmapAlpha(x, y, width, height, bitmap, alpha, sx, sy);
    }
    virtual void DrawBitmapLighten(int, int, int, int, const CMoxBmp&, int, int) {}

    void SetPenColor(std::uint32_t colour) { penColour_ = colour; }
    void SetPenWidth(float width) { penWidth_ = width; }
    void SetFillColor(std::uint32_t colour) { fillColour_ = colour; }
    float GetPenWidth() const { return penWidth_; }

    // Fixed-width text from a strip of 128 glyphs: glyph c at y = c x glyph height.
    // A width or height of 0 takes the strip's width and height / 128.
    void DrawText(int x, int y, const char* text, int length, const CMoxBmp& font, int glyphWidth, int glyphHeight);
    // Proportional text tinted with colour, cut where widthLimit is used up.
    void DrawProportionalText(int x, int y, const char* text, int widthLimit, const MoxProportionalFont& font,
                              std::uint32_t colour);

    CMoxBmp* GetTarget() const { return target_; }

protected:
    enum class Compositing { Copy, Over };

    // Where a clipped copy reads and writes, in device pixels.
    struct CopyArea {
        int x = 0;
        int y = 0;
        int sx = 0;
        int sy = 0;
        int width = 0;
        int height = 0;
    };

    // The target may still be under construction: only its address is kept.
    CMoxDrawContext(CMoxBmp& target, int scale, Compositing compositing);

    virtual void ClearRectImpl(float x, float y, float width, float height);
    virtual void CopyBitmap(int x, int y, int width, int height, const CMoxBmp& bitmap, int sx, int sy);
    virtual void CopyBitmapAlpha(int x, int y, int width, int height, const CMoxBmp& bitmap, float alpha, int sx,
                                 int sy);

    // Scales the copy to device pixels and clips it: a negative position moves
    // the other rectangle by the same amount, and both bitmaps cut it. False when
    // nothing is left, the scales differ or the source is the target.
    bool ClipCopy(int x, int y, int width, int height, const CMoxBmp& source, int sx, int sy, CopyArea& area) const;
    // Device rectangle of a logical float rectangle, cut to the target.
    CMoxRect DeviceRect(float x, float y, float width, float height) const;

    CMoxBmp* target_;

private:
    enum class Coverage { Paint, Clear };

    void Touch(const CMoxRect& deviceRect);
    float Scale() const { return static_cast<float>(target_->GetScale()); }
    MoxPointF StrokePoint(float x, float y) const;
    // Points of a pie in points_; false when it is empty.
    bool BuildPie(float x, float y, float width, float height, float start, float sweep);
    void AddEllipseArc(MoxPointF centre, float radiusX, float radiusY, float start, float sweep, bool forward);
    void FillPoints(std::uint32_t colour, Coverage coverage);

    CMoxNativeWindow* window_ = nullptr;
    Compositing compositing_;
    std::uint32_t penColour_ = 0xFF000000u;
    std::uint32_t fillColour_ = 0xFF000000u;
    float penWidth_ = 1.0f;
    MoxPointF current_;
    CMoxRasterizer rasterizer_;
    std::vector<MoxPointF> points_;
    std::vector<std::size_t> polygonEnds_;
    CMoxBmp glyph_;
    std::optional<CMoxRect> touched_;
};
