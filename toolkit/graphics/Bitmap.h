// A 32-bit bitmap of 0xAARRGGBB pixels with straight (not premultiplied) alpha,
// rows top to bottom. Sizes and positions are logical (1x) pixels; a bitmap of
// scale 2 holds twice as many device pixels in each direction, so the same
// logical image is drawn with four times the detail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sorrel::toolkit {

class Bitmap {
public:
    static constexpr int kMaxScale = 2;

    explicit Bitmap(int scale = 1);
    virtual ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // Releases the old image and makes one of width x height logical pixels, all 0.
    virtual bool create(int width, int height);
    // A .bmp resource with 8 (palette), 24 or 32 bits per pixel.
    virtual bool loadBitmapResource(const char* name);
    // The PNG resource of that name; at scale 2 the resource NAME@2X, or else
    // NAME with every pixel doubled.
    virtual bool loadPNG(const char* name);
    // PNG data drawn at 1x; at scale 2 every pixel is doubled.
    virtual bool loadPNGFromMemory(const void* bytes, std::size_t size);
    virtual bool loadPNGFromFile(const char* path);
    virtual void release();

    // First device row; null for an empty bitmap. Locks nest.
    std::uint32_t* lockBits();
    void unlockBits();
    // Bytes from one device row to the next.
    int getStride() const { return deviceWidth_ * 4; }

    // Fills the whole bitmap from the source, starting at logical (sx, sy): every
    // channel becomes source channel x colour channel >> 8.
    void tintCopyFrom(std::uint32_t colour, const Bitmap& source, int sx, int sy);

    bool isEmpty() const { return pixels_.empty(); }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    int getScale() const { return scale_; }
    int getDeviceWidth() const { return deviceWidth_; }
    int getDeviceHeight() const { return deviceHeight_; }
    std::uint32_t* row(int deviceY) { return pixels_.data() + static_cast<std::size_t>(deviceY) * deviceWidth_; }
    const std::uint32_t* row(int deviceY) const
    {
        return pixels_.data() + static_cast<std::size_t>(deviceY) * deviceWidth_;
    }
    // The pixel at logical (x, y), or at its top-left device pixel at scale 2.
    std::uint32_t getPixel(int x, int y) const { return row(y * scale_)[x * scale_]; }

private:
    bool allocate(int width, int height, const char* operation);
    bool decode(const void* bytes, std::size_t size, int imageScale, const char* operation);
    // Takes a decoded image drawn at imageScale: as it is at the same scale, else
    // with every pixel doubled.
    bool adopt(std::vector<std::uint32_t>&& image, int width, int height, int imageScale, const char* operation);

    int scale_;
    int width_ = 0;
    int height_ = 0;
    int deviceWidth_ = 0;
    int deviceHeight_ = 0;
    int lockCount_ = 0;
    std::vector<std::uint32_t> pixels_;
};

} // namespace sorrel::toolkit
