// A draw context with a bitmap of its own, kept for the context's whole life:
// bitmap copies blend "over" it, shapes blend over it, Clear makes pixels
// transparent black. Every layer of a window holds one.
#pragma once

#include "toolkit/graphics/DrawContext.h"

namespace sorrel::toolkit {

class OffscreenContext : public DrawContext {
public:
    // A failure to make the bitmap is shown in a "MOX Error" box and leaves the
    // context invalid.
    OffscreenContext(int width, int height, Scale scale = 1);

    bool isValid() const { return valid_; }
    Bitmap& getBitmap() { return bitmap_; }
    const Bitmap& getBitmap() const { return bitmap_; }

    void drawBitmapLighten(int x, int y, int width, int height, const Bitmap& bitmap, int sx, int sy) override;

    // Moves the pixels of rect by (dx, dy) inside the bitmap; what moves beyond
    // the bitmap is lost, what it uncovers keeps its pixels.
    void scrollRect(const Rect& rect, int dx, int dy);
    // Draws (sx, sy, width, height) of this bitmap at (x, y) on the target, as a
    // piece of the whole drawn at (x - sx, y - sy).
    void drawTo(DrawContext& target, int x, int y, int width, int height, int sx, int sy) const;
    void drawAllTo(DrawContext& target) const;
    bool resize(int width, int height);

protected:
    void clearRectImpl(float x, float y, float width, float height) override;
    void copyBitmap(int x, int y, int width, int height, const Bitmap& bitmap, int sx, int sy) override;
    void copyBitmapAlpha(int x, int y, int width, int height, const Bitmap& bitmap, float alpha, int sx,
                         int sy) override;

private:
    Bitmap bitmap_;
    bool valid_ = false;
};

} // namespace sorrel::toolkit
