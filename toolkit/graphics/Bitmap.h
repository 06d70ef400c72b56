// A 32-bit bitmap of 0xAARRGGBB pixels with straight (not premultiplied) alpha,
// rows top to bottom. Sizes and positions are logical (1x) pixels; a bitmap of
// scale 2 holds twice as many device pixels in each direction, so the same
// logical image is drawn with four times the detail (at 1.5, the device size is
// the logical size x 1.5 rounded up).
#pragma once

#include "toolkit/graphics/Scale.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sorrel::toolkit {

class Bitmap {
public:
    explicit Bitmap(Scale scale = 1);
    virtual ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // Releases the old image and makes one of width x height logical pixels, all 0.
    virtual bool create(int width, int height);
    // A .bmp resource with 8 (palette), 24 or 32 bits per pixel.
    virtual bool loadBitmapResource(const char* name);
    // The PNG resource of that name; above scale 1 the resource drawn for the
    // scale (NAME@1.5X, NAME@2X), or else NAME with every pixel repeated.
    virtual bool loadPNG(const char* name);
    // PNG data drawn at 1x; above scale 1 every pixel is repeated.
    virtual bool loadPNGFromMemory(const void* bytes, std::size_t size);
    virtual bool loadPNGFromFile(const char* path);
    virtual void release();

    // First device row; null for an empty bitmap. Locks nest.
    std::uint32_t* lockBits();
    void unlockBits();
    // Bytes from one device row to the next.
    int getStride() const { return deviceWidth_ * 4; }

    // Fills the whole bitmap from the source, starting at logical (sx, sy): every
    // channel becomes source channel x colour channel >> 8. Rows past the source's
    // logical rows from sy repeat its last one, so a frame of a strip never shows
    // a row of the next.
    void tintCopyFrom(std::uint32_t colour, const Bitmap& source, int sx, int sy);

    bool isEmpty() const { return pixels_.empty(); }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    Scale getScale() const { return scale_; }
    int getDeviceWidth() const { return deviceWidth_; }
    int getDeviceHeight() const { return deviceHeight_; }
    std::uint32_t* row(int deviceY) { return pixels_.data() + static_cast<std::size_t>(deviceY) * deviceWidth_; }
    const std::uint32_t* row(int deviceY) const
    {
        return pixels_.data() + static_cast<std::size_t>(deviceY) * deviceWidth_;
    }
    // The pixel at logical (x, y), or at its top-left device pixel above scale 1.
    std::uint32_t getPixel(int x, int y) const { return row(scale_.toDevice(y))[scale_.toDevice(x)]; }
    // Device edges of logical coordinates; the far edge is the device size.
    int deviceX(int x) const { return x >= width_ ? deviceWidth_ : scale_.toDevice(x); }
    int deviceY(int y) const { return y >= height_ ? deviceHeight_ : scale_.toDevice(y); }
    Rect deviceRect(const Rect& logical) const
    {
        return {deviceX(logical.left), deviceY(logical.top), deviceX(logical.right), deviceY(logical.bottom)};
    }

private:
    bool allocate(int width, int height, const char* operation);
    bool decode(const void* bytes, std::size_t size, Scale imageScale, const char* operation);
    // Takes a decoded image drawn at imageScale: as it is at the same scale, else
    // (drawn at 1x) with every pixel repeated.
    bool adopt(std::vector<std::uint32_t>&& image, int width, int height, Scale imageScale, const char* operation);

    Scale scale_;
    int width_ = 0;
    int height_ = 0;
    int deviceWidth_ = 0;
    int deviceHeight_ = 0;
    int lockCount_ = 0;
    std::vector<std::uint32_t> pixels_;
};

} // namespace sorrel::toolkit
