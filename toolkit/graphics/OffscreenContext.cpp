/*
 * Keeps a bitmap of its own as the target and supplies the base context's pixel operations for it:
 * clears write transparent black, and copies blend over the existing pixels through a row function
 * handed to copyRows. Each operation clips in device pixels and locks the bitmap before touching
 * rows, skipping the work if the lock fails. scrollRect converts through the bitmap's scale, and
 * drawTo passes the bitmap to another context to place.
 */
#include "toolkit/graphics/OffscreenContext.h"

#include "toolkit/graphics/Blend.h"
#include "toolkit/platform/Log.h"
#include "toolkit/platform/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sorrel::toolkit {

// The base is built before bitmap_, so it gets only bitmap_'s address; bitmap_ is built with the
// scale afterwards.
OffscreenContext::OffscreenContext(int width, int height, Scale scale)
    : DrawContext(bitmap_, scale, Compositing::Over), bitmap_(scale)
{
    valid_ = bitmap_.create(width, height);
    if (!valid_)
        showMessage("Failed to create offscreen bitmap.", "MOX Error", nullptr, kOk, kIconError);
}

bool OffscreenContext::resize(int width, int height)
{
    // valid_ follows only the latest create, so a failed resize invalidates the context.
    valid_ = bitmap_.create(width, height);
    if (!valid_)
        logMessage("CMoxOffscreenContext::Resize() - Failed to resize.");
    return valid_;
}

void OffscreenContext::clearRectImpl(float x, float y, float width, float height)
{
    const Rect area = deviceRect(x, y, width, height);
    if (area.isEmpty() || bitmap_.lockBits() == nullptr)
        return;
    for (int row = area.top; row < area.bottom; ++row)
        std::fill(bitmap_.row(row) + area.left, bitmap_.row(row) + area.right, 0u);
    bitmap_.unlockBits();
}

void OffscreenContext::copyBitmap(int x, int y, int width, int height, const Bitmap& bitmap, int sx, int sy)
{
    // Copies into an offscreen bitmap blend at full opacity rather than replace.
    copyBitmapAlpha(x, y, width, height, bitmap, 1.0f, sx, sy);
}

void OffscreenContext::copyBitmapAlpha(int x, int y, int width, int height, const Bitmap& bitmap, float alpha,
                                           int sx, int sy)
{
    CopyArea area;
    if (!clipCopy(x, y, width, height, bitmap, sx, sy, area) || bitmap_.lockBits() == nullptr)
        return;
    const int opacity = static_cast<int>(std::lround(alpha * blend::kOpaque));
    // The row function receives destination, source and a pixel count; opacity is computed once,
    // outside it.
    copyRows(bitmap_, bitmap, area, [opacity](std::uint32_t* to, const std::uint32_t* from, int count) {
        if (opacity >= blend::kOpaque)
            blend::overRow(to, from, count);
        else
            blend::overRowWithOpacity(to, from, count, opacity);
    });
    bitmap_.unlockBits();
}

void OffscreenContext::drawBitmapLighten(int x, int y, int width, int height, const Bitmap& bitmap, int sx,
                                             int sy)
{
    CopyArea area;
    if (!clipCopy(x, y, width, height, bitmap, sx, sy, area) || bitmap_.lockBits() == nullptr)
        return;
    // Source rows are lightened onto the target, over the same clipped area as an ordinary copy.
    copyRows(bitmap_, bitmap, area, blend::lightenRow);
    bitmap_.unlockBits();
}

void OffscreenContext::scrollRect(const Rect& rect, int dx, int dy)
{
    const Scale scale = bitmap_.getScale();
    const Rect whole{0, 0, bitmap_.getDeviceWidth(), bitmap_.getDeviceHeight()};
    const Rect device{bitmap_.deviceX(rect.left), bitmap_.deviceY(rect.top), bitmap_.deviceX(rect.right),
                      bitmap_.deviceY(rect.bottom)};
    const int deviceDx = scale.toDevice(dx);
    const int deviceDy = scale.toDevice(dy);
    // The first intersect keeps the source inside the bitmap, and the second keeps the shifted
    // destination inside it. So every row read back at row - deviceDy lies in the bitmap.
    const Rect target = device.intersect(whole).offset(deviceDx, deviceDy).intersect(whole);
    if (target.isEmpty() || bitmap_.lockBits() == nullptr)
        return;
    const int count = target.width();
    const auto bytes = static_cast<std::size_t>(count) * sizeof(std::uint32_t);
    // Rows move in the order that never overwrites a row before it is read.
    for (int i = 0; i < target.height(); ++i) {
        // When moving down, the loop runs bottom up, so each source row is read before it can be
        // overwritten.
        const int row = dy > 0 ? target.bottom - 1 - i : target.top + i;
        // memmove handles the overlap when source and destination share a row.
        std::memmove(bitmap_.row(row) + target.left, bitmap_.row(row - deviceDy) + target.left - deviceDx, bytes);
    }
    bitmap_.unlockBits();
}

void OffscreenContext::drawTo(DrawContext& target, int x, int y, int width, int height, int sx, int sy) const
{
    target.drawBitmapPiece(x, y, width, height, bitmap_, sx, sy);
}

void OffscreenContext::drawAllTo(DrawContext& target) const
{
    // Logical size at the origin, so the whole bitmap is drawn.
    drawTo(target, 0, 0, bitmap_.getWidth(), bitmap_.getHeight(), 0, 0);
}

} // namespace sorrel::toolkit
