// PngReader with stb_image, where libpng is not at hand (the Windows build): the chunks
// are checked first (PngChunks.h), then stb_image decodes what libpng would read to
// R, G, B, A bytes, which become the B, G, R, A words libpng gives.
#include "toolkit/graphics/PngReader.h"

#include "toolkit/graphics/stb/PngChunks.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

#include <climits>
#include <cstring>
#include <new>

namespace sorrel::toolkit {

// bytes and size point at the caller's memory, or at chunks.kept once readHeader has dropped bad
// chunks. The caller's data must therefore outlive readImage.
struct PngReader::Session {
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    PngChunks chunks;
};

namespace {

// 8 MiB for any chunk but IDAT.
constexpr std::size_t kMaxChunkBytes = std::size_t{8} << 20;
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Frees the decoded pixels on every return from readImage.
struct Decoded {
    stbi_uc* pixels;
    ~Decoded() { stbi_image_free(pixels); }
};

} // namespace

PngReader::PngReader() = default;

PngReader::~PngReader() = default;

bool PngReader::readHeader(const void* bytes, std::size_t size)
{
    // Cleared first, so a failed header leaves width 0, which readImage refuses.
    width_ = height_ = 0;
    const auto* data = static_cast<const unsigned char*>(bytes);
    if (data == nullptr || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) {
        error_ = "Not PNG data.";
        return false;
    }
    // stb_image takes the size as an int.
    if (size > INT_MAX) {
        error_ = "Image too large.";
        return false;
    }
    // Failure is reported through error() instead of an exception.
    session_.reset(new (std::nothrow) Session{data, size, {}});
    if (!session_) {
        error_ = "Out of memory.";
        return false;
    }
    PngChunks& chunks = session_->chunks;
    const char* fault = nullptr;
    // Filling chunks.kept can throw when memory runs short.
    try {
        fault = checkPngChunks(data, size, kMaxDimension, kMaxChunkBytes, chunks);
    } catch (const std::bad_alloc&) {
        fault = "Out of memory.";
    }
    if (fault != nullptr) {
        error_ = fault;
        return false;
    }
    // Counted in 64 bits. The dimension limit alone still allows 16384 x 16384 = 2^28 pixels,
    // which is above kMaxPixels (2^24).
    if (std::uint64_t{chunks.width} * chunks.height > kMaxPixels) {
        error_ = "Image too large.";
        return false;
    }
    // stb_image then sees only the chunks libpng would accept.
    if (!chunks.kept.empty()) {
        session_->bytes = chunks.kept.data();
        session_->size = chunks.kept.size();
    }
    width_ = chunks.width;
    height_ = chunks.height;
    return true;
}

bool PngReader::readImage(std::uint32_t* firstRow, std::size_t stridePixels)
{
    if (!session_ || width_ == 0 || firstRow == nullptr) {
        error_ = "No image to read.";
        return false;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 4 channels gets R, G, B, A bytes whatever the image holds; channels receives the
    // image's own count.
    const Decoded decoded{stbi_load_from_memory(session_->bytes, static_cast<int>(session_->size), &width, &height,
                                                &channels, 4)};
    if (decoded.pixels == nullptr) {
        error_ = stbi_failure_reason();
        return false;
    }
    // The decoded size must agree with the header that readHeader reported.
    if (static_cast<std::uint32_t>(width) != width_ || static_cast<std::uint32_t>(height) != height_) {
        error_ = "Unsupported pixel layout.";
        return false;
    }
    const stbi_uc* from = decoded.pixels;
    for (std::uint32_t y = 0; y < height_; ++y) {
        std::uint32_t* row = firstRow + y * stridePixels;
        for (std::uint32_t x = 0; x < width_; ++x, from += 4)
            row[x] = std::uint32_t{from[3]} << 24 | std::uint32_t{from[0]} << 16 | std::uint32_t{from[1]} << 8 | from[2];
    }
    return true;
}

} // namespace sorrel::toolkit
