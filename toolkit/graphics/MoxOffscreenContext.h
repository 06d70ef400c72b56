// A draw context with a bitmap of its own, kept for the context's whole life:
// bitmap copies blend "over" it, shapes blend over it, Clear makes pixels
// transparent black. Every layer of a window holds one.
#pragma once

#include "toolkit/graphics/MoxDrawContext.h"

class CMoxOffscreenContext : public CMoxDrawContext {
public:
    // A failure to make the bitmap is shown in a "MOX Error" box and leaves the
    // context invalid.
    CMoxOffscreenContext(int width, int height, int scale = 1);

    bool IsValid() const { return valid_; }
    CMoxBmp& GetBitmap() { return bitmap_; }
    const CMoxBmp& GetBitmap() const { return bitmap_; }

    void DrawBitmapLighten(int x, int y, int width, int height, const CMoxBmp& bitmap, int sx, int sy) override;

    // Moves the pixels of rect by (dx, dy) inside the bitmap; what moves beyond
    // the bitmap is lost, what it uncovers keeps its pixels.
    void ScrollRect(const CMoxRect& rect, int dx, int dy);
    // Draws (sx, sy, width, height) of this bitmap at (x, y) on the target.
    void DrawTo(CMoxDrawContext& target, int x, int y, int width, int height, int sx, int sy) const;
    void DrawAllTo(CMoxDrawContext& target) const;
    bool Resize(int width, int height);

protected:
    void ClearRectImpl(float x, float y, float width, float height) override;
    void CopyBitmap(int x, int y, int width, int height, const CMoxBmp& bitmap, int sx, int sy) override;
    void CopyBitmapAlpha(int x, int y, int width, int height, const CMoxBmp& bitmap, float alpha, int sx,
                         int sy) override;

private:
    CMoxBmp bitmap_;
    bool valid_ = false;
};
