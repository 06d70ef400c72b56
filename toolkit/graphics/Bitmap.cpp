/*
 * Holds the pixel store of a scaled bitmap and fills it with blank pixels, PNG data (from a
 * resource, memory or a file) or a BMP resource. Each loader first releases the old image and
 * decodes into a temporary vector. adopt() then either moves that vector in, when it was drawn at
 * the bitmap's scale, or repeats its pixels over a newly allocated device grid. allocate() is the
 * one place that checks sizes and sets the four size fields. A failed load leaves the bitmap empty
 * and logs a message tagged with the operation, and tintCopyFrom reads another bitmap of the same
 * scale row by row through the blend loops.
 */
#include "toolkit/graphics/Bitmap.h"

#include "toolkit/graphics/Blend.h"
#include "toolkit/graphics/DibReader.h"
#include "toolkit/graphics/PngReader.h"
#include "toolkit/platform/Log.h"
#include "toolkit/platform/Module.h"
#include "system/File.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace sorrel::toolkit {

namespace {

constexpr const char* kLoadPng = "CMoxBmp::LoadPNG()";
constexpr const char* kLoadPngFromMemory = "CMoxBmp::LoadPNGFromMemory()";
constexpr const char* kLoadPngFromFile = "CMoxBmp::LoadPNGFromFile()";
constexpr const char* kLoadBitmapResource = "CMoxBmp::LoadBitmapResource()";
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Far above any image of the editor; refused before the file is read.
constexpr std::int64_t kMaxFileBytes = std::int64_t{64} << 20;

} // namespace

Bitmap::Bitmap(Scale scale) : scale_(scale) {}

Bitmap::~Bitmap() = default;

bool Bitmap::create(int width, int height)
{
    release();
    return allocate(width, height, "CMoxBmp::Create()");
}

// Checks the size, fills the vector and only then sets the size fields, so on any failure the
// fields keep the zeros that release() left.
bool Bitmap::allocate(int width, int height, const char* operation)
{
    // The logical bound comes first, so that the device sizes cannot overflow.
    constexpr int kMost = static_cast<int>(PngReader::kMaxDimension);
    // A size passes only when both it and its device size lie in 1..PngReader::kMaxDimension, so
    // zero and negative sizes fail here.
    const auto fits = [this](int size) { return size > 0 && size <= kMost && scale_.deviceSize(size) <= kMost; };
    if (!fits(width) || !fits(height)) {
        logMessage("%s - Invalid size %dx%d.", operation, width, height);
        return false;
    }
    // The 64-bit values keep the product deviceWidth x deviceHeight below from overflowing int.
    const std::int64_t deviceWidth = scale_.deviceSize(width);
    const std::int64_t deviceHeight = scale_.deviceSize(height);
    try {
        pixels_.assign(static_cast<std::size_t>(deviceWidth * deviceHeight), 0u);
    } catch (const std::bad_alloc&) {
        logMessage("%s - Out of memory.", operation);
        return false;
    }
    width_ = width;
    height_ = height;
    deviceWidth_ = static_cast<int>(deviceWidth);
    deviceHeight_ = static_cast<int>(deviceHeight);
    return true;
}

void Bitmap::release()
{
    pixels_.clear();
    pixels_.shrink_to_fit();
    width_ = height_ = deviceWidth_ = deviceHeight_ = 0;
    // Outstanding locks are dropped together with the pixels they pointed into.
    lockCount_ = 0;
}

bool Bitmap::loadPNG(const char* name)
{
    release();
    // Besides the resource, the lookup returns the scale it was drawn at, and adopt() uses that to
    // choose between moving and repeating the pixels.
    const auto [resource, imageScale] = getModuleInstance().findScaledResource(name, "PNG", scale_);
    if (resource == nullptr) {
        logMessage("%s - %s", kLoadPng, "Failed to find the resource.");
        return false;
    }
    // The length test comes first so that memcmp never reads past a resource shorter than the
    // signature.
    if (resource->size() < sizeof kPngSignature ||
        std::memcmp(resource->begin, kPngSignature, sizeof kPngSignature) != 0) {
        logMessage("%s - %s", kLoadPng, "The resource is not a PNG image.");
        return false;
    }
    return decode(resource->begin, resource->size(), imageScale, kLoadPngFromMemory);
}

bool Bitmap::loadPNGFromMemory(const void* bytes, std::size_t size)
{
    release();
    return decode(bytes, size, 1, kLoadPngFromMemory);
}

bool Bitmap::loadPNGFromFile(const char* path)
{
    release();
    std::int64_t size = 0;
    // The size is checked before anything is allocated, so a missing, empty or oversized file
    // costs no buffer.
    if (!system::File::getFileSize(path, size) || size == 0 || size > kMaxFileBytes) {
        logMessage("%s - %s", kLoadPngFromFile, "Missing, empty or oversized file.");
        return false;
    }
    std::vector<unsigned char> bytes;
    system::File file;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        logMessage("%s - %s", kLoadPngFromFile, "Out of memory.");
        return false;
    }
    // A short read counts as a failure, just as an open that fails does.
    if (!file.open(path, system::File::kBinaryRead) || file.read(bytes.data(), bytes.size()) != bytes.size()) {
        logMessage("%s - %s", kLoadPngFromFile, "Failed to read the file.");
        return false;
    }
    // File data carries no scale, so it is taken as drawn at 1x.
    return decode(bytes.data(), bytes.size(), 1, kLoadPngFromMemory);
}

bool Bitmap::loadBitmapResource(const char* name)
{
    release();
    const Resource* resource = getModuleInstance().findResource(name, "BMP");
    if (resource == nullptr) {
        logMessage("%s - %s", kLoadBitmapResource, "Failed to find the resource.");
        return false;
    }
    DibReader reader;
    std::vector<std::uint32_t> image;
    if (!reader.read(resource->begin, resource->size(), image)) {
        logMessage("%s - %s", kLoadBitmapResource, reader.error());
        return false;
    }
    // BMP resources are always taken as drawn at 1x.
    return adopt(std::move(image), reader.width(), reader.height(), 1, kLoadBitmapResource);
}

bool Bitmap::decode(const void* bytes, std::size_t size, Scale imageScale, const char* operation)
{
    PngReader reader;
    if (!reader.readHeader(bytes, size)) {
        logMessage("%s - %s", operation, reader.error());
        return false;
    }
    // The header alone gives the dimensions, so the pixel vector is sized before any pixel is
    // decoded.
    const int width = static_cast<int>(reader.width());
    const int height = static_cast<int>(reader.height());
    std::vector<std::uint32_t> image;
    try {
        image.resize(static_cast<std::size_t>(width) * height);
    } catch (const std::bad_alloc&) {
        logMessage("%s - %s", operation, "Out of memory.");
        return false;
    }
    // The second argument is the row length in pixels, which here is also the image width.
    if (!reader.readImage(image.data(), static_cast<std::size_t>(width))) {
        logMessage("%s - %s", operation, reader.error());
        return false;
    }
    return adopt(std::move(image), width, height, imageScale, operation);
}

bool Bitmap::adopt(std::vector<std::uint32_t>&& image, int width, int height, Scale imageScale,
                    const char* operation)
{
    // In this branch the image's dimensions are device sizes. At scale 2, a 64x32 image gives
    // logical 32x16, whose device size is again 64x32, so it is moved in. A 65-wide image fails,
    // because doubling any logical width gives an even number.
    if (imageScale == scale_) {
        const int logicalWidth = scale_.logicalSize(width);
        const int logicalHeight = scale_.logicalSize(height);
        if (logicalWidth <= 0 || logicalHeight <= 0 || scale_.deviceSize(logicalWidth) != width ||
            scale_.deviceSize(logicalHeight) != height) {
            logMessage("%s - Image size %dx%d does not divide by the scale.", operation, width, height);
            return false;
        }
        if (!allocate(logicalWidth, logicalHeight, operation))
            return false;
        // The move is sound because allocate() has just set device sizes whose product equals the
        // image's element count.
        pixels_ = std::move(image);
        return true;
    }
    // In this branch each image pixel becomes one logical pixel.
    if (!allocate(width, height, operation))
        return false;
    // At 1.5 the column and row the size rounds up to repeat the last ones.
    for (int y = 0; y < deviceHeight_; ++y) {
        // Each device row reads the image row toLogical(y), clamped to the last row.
        const std::uint32_t* source =
            image.data() + static_cast<std::size_t>(std::min(scale_.toLogical(y), height - 1)) * width;
        std::uint32_t* target = row(y);
        for (int x = 0; x < deviceWidth_; ++x)
            target[x] = source[std::min(scale_.toLogical(x), width - 1)];
    }
    return true;
}

std::uint32_t* Bitmap::lockBits()
{
    // An empty bitmap returns null without counting a lock, and unlockBits() never takes the count
    // below 0, so unlocking after a failed lock does no harm.
    if (pixels_.empty())
        return nullptr;
    ++lockCount_;
    return pixels_.data();
}

void Bitmap::unlockBits()
{
    if (lockCount_ > 0)
        --lockCount_;
}

void Bitmap::tintCopyFrom(std::uint32_t colour, const Bitmap& source, int sx, int sy)
{
    // Both bitmaps' device offsets are computed with this bitmap's scale, which holds only when
    // the scales match.
    if (source.scale_ != scale_) {
        logMessage("CMoxBmp::TintCopyFrom() - Scales differ.");
        return;
    }
    std::uint32_t* target = lockBits();
    // With an empty source the target pixels are left unchanged.
    if (target == nullptr || source.isEmpty()) {
        unlockBits();
        return;
    }
    const int left = scale_.toDevice(sx);
    const int top = scale_.toDevice(sy);
    // frameEnd is the device edge of the source's logical row sy + height, the end of this frame
    // in a strip. When it is 0 or the source's full height, pastFrame stays false.
    const int frameEnd = source.deviceY(sy + height_);
    // The columns where source pixels exist. For example, with left = -3, a source 10 device
    // pixels wide and a target 8 wide, firstColumn is 3 and lastColumn is 8, so target columns
    // 3..7 take source columns 0..4.
    const int firstColumn = std::clamp(-left, 0, deviceWidth_);
    const int lastColumn = std::clamp(source.deviceWidth_ - left, firstColumn, deviceWidth_);
    for (int y = 0; y < deviceHeight_; ++y) {
        std::uint32_t* target = row(y);
        const bool pastFrame = top + y >= frameEnd && frameEnd > 0 && frameEnd < source.deviceHeight_;
        const int sourceY = pastFrame ? frameEnd - 1 : top + y;
        // Target rows with no source row become transparent black.
        if (sourceY < 0 || sourceY >= source.deviceHeight_) {
            std::fill_n(target, deviceWidth_, 0u);
            continue;
        }
        // Columns outside firstColumn..lastColumn stay 0 after this fill.
        std::fill(target, target + deviceWidth_, 0u);
        if (lastColumn > firstColumn)
            blend::tintRow(target + firstColumn, source.row(sourceY) + left + firstColumn, lastColumn - firstColumn,
                          colour);
    }
    unlockBits();
}

} // namespace sorrel::toolkit
