/*
 * Keeps a bitmap of its own as the target and supplies the base context's pixel operations for it:
 * clears write transparent black, and every bitmap copy is blended over what is already there.
 * Each operation clips in device pixels, then locks the bitmap, works row by row and unlocks it; a
 * failed lock skips the work. ScrollRect moves pixels inside the bitmap, and DrawTo hands the
 * bitmap to another context, whose own DrawBitmap decides how it lands.
 */
#include "toolkit/graphics/MoxOffscreenContext.h"

#include "toolkit/graphics/MoxBlend.h"
#include "toolkit/platform/MoxLog.h"
#include "toolkit/platform/MoxMessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Bases are built before members, so the base gets only bitmap_'s address, and bitmap_ is then
// built with the scale before create gives it pixels.
CMoxOffscreenContext::CMoxOffscreenContext(int width, int height, int scale)
    : CMoxDrawContext(bitmap_, scale, Compositing::Over), bitmap_(scale)
{
    valid_ = bitmap_.create(width, height);
    if (!valid_)
        MoxShowMessage("Failed to create offscreen bitmap.", "MOX Error", nullptr, kMoxOk, kMoxIconError);
}

bool CMoxOffscreenContext::Resize(int width, int height)
{
    // valid_ reflects only the latest create, so a failed resize turns a valid context invalid.
    valid_ = bitmap_.create(width, height);
    if (!valid_)
        MoxLogMessage("CMoxOffscreenContext::Resize() - Failed to resize.");
    return valid_;
}

void CMoxOffscreenContext::ClearRectImpl(float x, float y, float width, float height)
{
    const CMoxRect area = DeviceRect(x, y, width, height);
    // DeviceRect has already cut the area to the bitmap, so the row loop needs no further bounds
    // checks.
    if (area.IsEmpty() || bitmap_.LockBits() == nullptr)
        return;
    for (int row = area.top; row < area.bottom; ++row)
        std::fill(bitmap_.Row(row) + area.left, bitmap_.Row(row) + area.right, 0u);
    bitmap_.UnlockBits();
}

void CMoxOffscreenContext::CopyBitmap(int x, int y, int width, int height, const CMoxBmp& bitmap, int sx, int sy)
{
    // Offscreen copies blend over at full opacity instead of replacing pixels.
    CopyBitmapAlpha(x, y, width, height, bitmap, 1.0f, sx, sy);
}

void CMoxOffscreenContext::CopyBitmapAlpha(int x, int y, int width, int height, const CMoxBmp& bitmap, float alpha,
                                           int sx, int sy)
{
    CopyArea area;
    if (!ClipCopy(x, y, width, height, bitmap, sx, sy, area) || bitmap_.LockBits() == nullptr)
        return;
    // Any alpha that rounds to kOpaque or above takes the plain over path.
    const int opacity = static_cast<int>(std::lround(alpha * MoxBlend::kOpaque));
    for (int row = 0; row < area.height; ++row) {
        std::uint32_t* to = bitmap_.Row(area.y + row) + area.x;
        const std::uint32_t* from = bitmap.Row(area.sy + row) + area.sx;
        if (opacity >= MoxBlend::kOpaque)
            MoxBlend::OverRow(to, from, area.width);
        else
            MoxBlend::OverRowWithOpacity(to, from, area.width, opacity);
    }
    bitmap_.UnlockBits();
}

void CMoxOffscreenContext::DrawBitmapLighten(int x, int y, int width, int height, const CMoxBmp& bitmap, int sx,
                                             int sy)
{
    CopyArea area;
    if (!ClipCopy(x, y, width, height, bitmap, sx, sy, area) || bitmap_.LockBits() == nullptr)
        return;
    for (int row = 0; row < area.height; ++row)
        MoxBlend::LightenRow(bitmap_.Row(area.y + row) + area.x, bitmap.Row(area.sy + row) + area.sx, area.width);
    bitmap_.UnlockBits();
}

void CMoxOffscreenContext::ScrollRect(const CMoxRect& rect, int dx, int dy)
{
    const int scale = bitmap_.GetScale();
    const CMoxRect whole{0, 0, bitmap_.GetDeviceWidth(), bitmap_.GetDeviceHeight()};
    const CMoxRect device{rect.left * scale, rect.top * scale, rect.right * scale, rect.bottom * scale};
    // Worked example: scale 2, a 20 x 20 device bitmap, rect (0, 0, 10, 10) and dy 3 give device
    // (0, 0, 20, 20), shifted to (0, 6, 20, 26) and cut to (0, 6, 20, 20). So 14 rows move, and
    // rows 0 to 5 keep their pixels.
    const CMoxRect target = device.Intersect(whole).Offset(dx * scale, dy * scale).Intersect(whole);
    if (target.IsEmpty() || bitmap_.LockBits() == nullptr)
        return;
    const int count = target.Width();
    const auto bytes = static_cast<std::size_t>(count) * sizeof(std::uint32_t);
    // Rows move in the order that never overwrites a row before it is read.
    for (int i = 0; i < target.Height(); ++i) {
        // With dy > 0 the loop starts at the bottom, so row 19 reads row 13 before row 13 is
        // overwritten.
        const int row = dy > 0 ? target.bottom - 1 - i : target.top + i;
        // memmove, because with dy 0 the source and destination share a row and overlap.
        std::memmove(bitmap_.Row(row) + target.left, bitmap_.Row(row - dy * scale) + target.left - dx * scale, bytes);
    }
    bitmap_.UnlockBits();
}

void CMoxOffscreenContext::DrawTo(CMoxDrawContext& target, int x, int y, int width, int height, int sx, int sy) const
{
    target.DrawBitmap(x, y, width, height, bitmap_, sx, sy);
}

void CMoxOffscreenContext::DrawAllTo(CMoxDrawContext& target) const
{
    // Logical width and height, since ClipCopy scales to device pixels.
    DrawTo(target, 0, 0, bitmap_.GetWidth(), bitmap_.GetHeight(), 0, 0);
}
