/*
 * Owns one cairo ARGB32 image surface sized in device pixels, with a context that is pre-scaled so
 * callers draw in logical units. paint copies regions between canvases in device space. enterRows
 * sets up a clipped, translated strip for drawing one frame. rgba and pixels expose the result,
 * rgba as straight-alpha bytes and pixels as the premultiplied words.
 */
#include "tools/images/Canvas.h"

#include <stdexcept>

Canvas::Canvas(int width, int height, sorrel::toolkit::Scale scale)
    : logicalWidth(width), logicalHeight(height), deviceScale(scale),
      surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, scale.deviceSize(width), scale.deviceSize(height))),
      context(cairo_create(surface))
{
    // cairo reports a failed creation through the surface status rather than a null pointer, so
    // the status is checked here.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create a drawing surface");
    // From here on, user coordinates on the context are logical pixels.
    cairo_scale(context, scale.factor(), scale.factor());
}

Canvas::~Canvas()
{
    cairo_destroy(context);
    cairo_surface_destroy(surface);
}

void Canvas::paint(const Canvas& source, sorrel::layout::Rect from, int x, int y)
{
    cairo_surface_flush(source.surface);
    cairo_save(context);
    // Working under the identity matrix in whole device pixels keeps the copied edges exactly
    // where deviceX and deviceY put them, even at 1.5x.
    cairo_identity_matrix(context);
    const int left = deviceX(x);
    const int top = deviceY(y);
    // The source is offset so that its device point for (from.x, from.y) lands on this canvas's
    // device point for (x, y).
    cairo_set_source_surface(context, source.surface, double(left - source.deviceX(from.x)),
                             double(top - source.deviceY(from.y)));
    cairo_rectangle(context, left, top, deviceX(x + from.width) - left, deviceY(y + from.height) - top);
    cairo_fill(context);
    cairo_restore(context);
}

void Canvas::enterRows(int top, int width, int height)
{
    // The translation uses the device row rather than a logical offset, so each strip starts on a
    // whole device row; for example, top 37 at 1.5x would otherwise fall at 55.5. This replaces
    // the matrix, which is why callers save and restore around it.
    const int first = deviceY(top);
    cairo_identity_matrix(context);
    cairo_rectangle(context, 0, first, deviceX(width), deviceY(top + height) - first);
    cairo_clip(context);
    cairo_translate(context, 0, first);
    cairo_scale(context, deviceScale.factor(), deviceScale.factor());
}

std::vector<std::uint8_t> Canvas::rgba() const
{
    cairo_surface_flush(surface);
    const int w = deviceWidth();
    const int h = deviceHeight();
    // Stride is in bytes and may exceed four times the width, so rows are stepped by it and not by
    // w.
    const int rowWords = cairo_image_surface_get_stride(surface) / 4;
    const auto* words = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
    std::vector<std::uint8_t> out(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = words[std::size_t(y) * rowWords + x];
            // cairo's ARGB32 is a native 32-bit word, with alpha in the top byte and then red,
            // green and blue.
            const unsigned a = p >> 24;
            std::uint8_t* o = &out[(std::size_t(y) * w + x) * 4];
            for (int c = 0; c < 3; ++c) {
                // Un-premultiplies with rounding: c = 0 takes red from bits 16 to 23 and c = 2
                // takes blue from bits 0 to 7. For example, v = 64 and a = 128 give (16320 + 64) /
                // 128 = 128. Fully transparent pixels come out black.
                const unsigned v = (p >> (16 - 8 * c)) & 0xFF;
                o[c] = std::uint8_t(a == 0 ? 0 : (v * 255 + a / 2) / a);
            }
            o[3] = std::uint8_t(a);
        }
    return out;
}

std::uint32_t* Canvas::pixels()
{
    cairo_surface_flush(surface);
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
}

int Canvas::stride() const
{
    return cairo_image_surface_get_stride(surface) / 4;
}

void Canvas::pixelsChanged()
{
    // Direct writes through pixels must be followed by this call, so that cairo rereads the
    // surface before drawing on it again.
    cairo_surface_mark_dirty(surface);
}
