/*
 * Holds an image as device pixels, scale_ of them per logical pixel on each axis, filled from a
 * PNG resource, PNG memory, a PNG file or a BMP resource. Each loader releases the bitmap first,
 * decodes to a full-size 0xAARRGGBB buffer and passes it to Adopt. Adopt either takes the buffer
 * as is, when the image was made for this scale, or enlarges each pixel into a scale_ by scale_
 * block. Allocate sets the logical and device sizes together, and failures are logged under the
 * operation's name and returned as false.
 */
#include "toolkit/graphics/MoxBmp.h"

#include "toolkit/graphics/MoxBlend.h"
#include "toolkit/graphics/MoxDibReader.h"
#include "toolkit/graphics/MoxPngReader.h"
#include "toolkit/platform/MoxLog.h"
#include "toolkit/platform/MoxModule.h"
#include "toolkit/platform/posix/MoxFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr const char* kLoadPng = "CMoxBmp::LoadPNG()";
constexpr const char* kLoadPngFromMemory = "CMoxBmp::LoadPNGFromMemory()";
constexpr const char* kLoadPngFromFile = "CMoxBmp::LoadPNGFromFile()";
constexpr const char* kLoadBitmapResource = "CMoxBmp::LoadBitmapResource()";
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Far above any image of the editor; refused before the file is read.
constexpr std::int64_t kMaxFileBytes = std::int64_t{64} << 20;

} // namespace

// The scale is clamped into 1..kMaxScale, so a zero or negative request becomes 1.
CMoxBmp::CMoxBmp(int scale) : scale_(std::clamp(scale, 1, kMaxScale)) {}

CMoxBmp::~CMoxBmp() = default;

bool CMoxBmp::create(int width, int height)
{
    release();
    return Allocate(width, height, "CMoxBmp::Create()");
}

bool CMoxBmp::Allocate(int width, int height, const char* operation)
{
    // The products are taken in 64 bits, so a large size times the scale cannot overflow before it
    // is checked.
    const std::int64_t deviceWidth = std::int64_t{width} * scale_;
    const std::int64_t deviceHeight = std::int64_t{height} * scale_;
    if (width <= 0 || height <= 0 || deviceWidth > CMoxPngReader::kMaxDimension ||
        deviceHeight > CMoxPngReader::kMaxDimension) {
        MoxLogMessage("%s - Invalid size %dx%d.", operation, width, height);
        return false;
    }
    try {
        // Every device pixel starts as 0. On failure, the sizes keep their earlier values.
        pixels_.assign(static_cast<std::size_t>(deviceWidth * deviceHeight), 0u);
    } catch (const std::bad_alloc&) {
        MoxLogMessage("%s - Out of memory.", operation);
        return false;
    }
    width_ = width;
    height_ = height;
    deviceWidth_ = static_cast<int>(deviceWidth);
    deviceHeight_ = static_cast<int>(deviceHeight);
    return true;
}

void CMoxBmp::release()
{
    pixels_.clear();
    // shrink_to_fit hands the buffer back instead of only emptying it.
    pixels_.shrink_to_fit();
    width_ = height_ = deviceWidth_ = deviceHeight_ = 0;
    // Any outstanding locks are dropped along with the pixels.
    lockCount_ = 0;
}

bool CMoxBmp::LoadPNG(const char* name)
{
    release();
    const CMoxModule& module = MoxGetModuleInstance();
    const MoxResource* resource = nullptr;
    int imageScale = 1;
    if (scale_ > 1 && name != nullptr) {
        // At scales above 1, a resource named with @2X is tried first. When it is found, its
        // pixels are taken as already drawn at this bitmap's scale.
        resource = module.FindResource((std::string(name) + "@2X").c_str(), "PNG");
        imageScale = resource != nullptr ? scale_ : 1;
    }
    // Without a scaled variant, the plain resource is loaded at scale 1 and enlarged by Adopt.
    if (resource == nullptr)
        resource = module.FindResource(name, "PNG");
    if (resource == nullptr) {
        MoxLogMessage("%s - %s", kLoadPng, "Failed to find the resource.");
        return false;
    }
    // The PNG signature is checked before decoding, so a resource of another type gets its own
    // message.
    if (resource->size() < sizeof kPngSignature ||
        std::memcmp(resource->begin, kPngSignature, sizeof kPngSignature) != 0) {
        MoxLogMessage("%s - %s", kLoadPng, "The resource is not a PNG image.");
        return false;
    }
    return Decode(resource->begin, resource->size(), imageScale, kLoadPngFromMemory);
}

bool CMoxBmp::LoadPNGFromMemory(const void* bytes, std::size_t size)
{
    release();
    return Decode(bytes, size, 1, kLoadPngFromMemory);
}

bool CMoxBmp::LoadPNGFromFile(const char* path)
{
    release();
    std::int64_t size = 0;
    // The size limits are checked before any buffer is allocated.
    if (!CMoxFile::GetFileSize(path, size) || size == 0 || size > kMaxFileBytes) {
        MoxLogMessage("%s - %s", kLoadPngFromFile, "Missing, empty or oversized file.");
        return false;
    }
    std::vector<unsigned char> bytes;
    CMoxFile file;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        MoxLogMessage("%s - %s", kLoadPngFromFile, "Out of memory.");
        return false;
    }
    // A short read counts as failure, just as a failed open does.
    if (!file.Open(path, CMoxFile::kBinaryRead) || file.read(bytes.data(), bytes.size()) != bytes.size()) {
        MoxLogMessage("%s - %s", kLoadPngFromFile, "Failed to read the file.");
        return false;
    }
    return Decode(bytes.data(), bytes.size(), 1, kLoadPngFromMemory);
}

bool CMoxBmp::LoadBitmapResource(const char* name)
{
    release();
    const MoxResource* resource = MoxGetModuleInstance().FindResource(name, "BMP");
    if (resource == nullptr) {
        MoxLogMessage("%s - %s", kLoadBitmapResource, "Failed to find the resource.");
        return false;
    }
    CMoxDibReader reader;
    std::vector<std::uint32_t> image;
    if (!reader.read(resource->begin, resource->size(), image)) {
        MoxLogMessage("%s - %s", kLoadBitmapResource, reader.Error());
        return false;
    }
    // Bitmap resources are always decoded at scale 1, so Adopt enlarges them.
    return Adopt(std::move(image), reader.Width(), reader.Height(), 1, kLoadBitmapResource);
}

bool CMoxBmp::Decode(const void* bytes, std::size_t size, int imageScale, const char* operation)
{
    CMoxPngReader reader;
    if (!reader.ReadHeader(bytes, size)) {
        MoxLogMessage("%s - %s", operation, reader.Error());
        return false;
    }
    const int width = static_cast<int>(reader.Width());
    const int height = static_cast<int>(reader.Height());
    std::vector<std::uint32_t> image;
    try {
        // The product is formed in size_t, since width times height can exceed int.
        image.resize(static_cast<std::size_t>(width) * height);
    } catch (const std::bad_alloc&) {
        MoxLogMessage("%s - %s", operation, "Out of memory.");
        return false;
    }
    // The row stride given to the reader is the image width in pixels.
    if (!reader.ReadImage(image.data(), static_cast<std::size_t>(width))) {
        MoxLogMessage("%s - %s", operation, reader.Error());
        return false;
    }
    return Adopt(std::move(image), width, height, imageScale, operation);
}

bool CMoxBmp::Adopt(std::vector<std::uint32_t>&& image, int width, int height, int imageScale,
                    const char* operation)
{
    // Example: a 64x32 @2X image at scale 2 becomes a 32x16 logical bitmap, and its pixels are
    // moved in without copying.
    if (imageScale == scale_) {
        if (width % scale_ != 0 || height % scale_ != 0) {
            MoxLogMessage("%s - Image size %dx%d does not divide by the scale.", operation, width, height);
            return false;
        }
        if (!Allocate(width / scale_, height / scale_, operation))
            return false;
        // The moved buffer replaces the one Allocate made; both hold width x height pixels.
        pixels_ = std::move(image);
        return true;
    }
    if (!Allocate(width, height, operation))
        return false;
    // At scale 2, source pixel (x, y) fills device columns 2x and 2x+1 of row 2y, and that whole
    // row is then copied to row 2y+1.
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* source = image.data() + static_cast<std::size_t>(y) * width;
        std::uint32_t* target = Row(y * scale_);
        for (int x = 0; x < width; ++x)
            std::fill_n(target + x * scale_, scale_, source[x]);
        for (int copy = 1; copy < scale_; ++copy)
            std::copy_n(target, deviceWidth_, Row(y * scale_ + copy));
    }
    return true;
}

std::uint32_t* CMoxBmp::LockBits()
{
    // An empty bitmap gives no pointer and does not count a lock.
    if (pixels_.empty())
        return nullptr;
    ++lockCount_;
    return pixels_.data();
}

void CMoxBmp::UnlockBits()
{
    // Extra unlocks are ignored, so the count never goes below 0.
    if (lockCount_ > 0)
        --lockCount_;
}

void CMoxBmp::TintCopyFrom(std::uint32_t colour, const CMoxBmp& source, int sx, int sy)
{
    if (source.scale_ != scale_) {
        MoxLogMessage("CMoxBmp::TintCopyFrom() - Scales differ.");
        return;
    }
    std::uint32_t* target = LockBits();
    if (target == nullptr || source.IsEmpty()) {
        // The unlock balances the lock taken above; when the lock failed, the count is already 0
        // and stays there.
        UnlockBits();
        return;
    }
    // Source offsets are converted to device pixels.
    const int left = sx * scale_;
    const int top = sy * scale_;
    // Only columns where the source row exists are tinted. With sx = -1 at scale 2, left is -2 and
    // firstColumn is 2, so columns 0 and 1 stay transparent.
    const int firstColumn = std::clamp(-left, 0, deviceWidth_);
    const int lastColumn = std::clamp(source.deviceWidth_ - left, firstColumn, deviceWidth_);
    for (int y = 0; y < deviceHeight_; ++y) {
        std::uint32_t* row = Row(y);
        const int sourceY = top + y;
        // Rows beyond the source become fully transparent.
        if (sourceY < 0 || sourceY >= source.deviceHeight_) {
            std::fill_n(row, deviceWidth_, 0u);
            continue;
        }
        // The row is cleared before tinting, so columns outside the source run end up 0.
        std::fill(row, row + deviceWidth_, 0u);
        if (lastColumn > firstColumn)
            MoxBlend::TintRow(row + firstColumn, source.Row(sourceY) + left + firstColumn, lastColumn - firstColumn,
                              colour);
    }
    UnlockBits();
}
