/*
 * Decodes an uncompressed bitmap file held in memory into 0xAARRGGBB pixels, with rows ordered
 * top-down. read first checks the 14-byte file header and the 40-byte info header. It then checks
 * that the palette and every pixel row lie inside the buffer, and only after that does it allocate
 * and convert. It records the width and height only on success; on failure it returns false
 * through fail, which keeps a message for error().
 */
#include "toolkit/graphics/DibReader.h"

#include "toolkit/graphics/PngReader.h"

#include <cstdlib>
#include <new>

namespace sorrel::toolkit {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kUncompressed = 0;

// The last byte is widened to uint32 before its shift, so moving it into bit 31 is done on an
// unsigned value.
std::uint32_t le32(const unsigned char* at)
{
    return at[0] | (at[1] << 8) | (at[2] << 16) | (std::uint32_t{at[3]} << 24);
}

std::uint32_t le16(const unsigned char* at) { return at[0] | (at[1] << 8); }

} // namespace

bool DibReader::read(const unsigned char* bytes, std::size_t size, std::vector<std::uint32_t>& image)
{
    if (bytes == nullptr || size < kFileHeaderBytes + kInfoHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M')
        return fail("Not a bitmap.");
    const unsigned char* info = bytes + kFileHeaderBytes;
    const std::uint64_t pixelOffset = le32(bytes + 10);
    const std::uint64_t infoBytes = le32(info);
    const auto width = static_cast<std::int32_t>(le32(info + 4));
    const auto signedHeight = static_cast<std::int32_t>(le32(info + 8));
    const std::uint32_t bitsPerPixel = le16(info + 14);
    const std::uint32_t colours = le32(info + 32);
    if (infoBytes < kInfoHeaderBytes || le32(info + 16) != kUncompressed)
        return fail("Unsupported bitmap header or compression.");
    if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return fail("Unsupported pixel format.");
    // A negative height marks top-down rows. Taking the magnitude in 64 bits keeps even the
    // smallest int32 height positive.
    const std::int64_t height = std::llabs(std::int64_t{signedHeight});
    if (width <= 0 || height == 0 || width > static_cast<std::int64_t>(PngReader::kMaxDimension) ||
        height > PngReader::kMaxDimension)
        return fail("Invalid size.");
    const std::uint64_t paletteOffset = kFileHeaderBytes + infoBytes;
    // An 8-bit image with a colour count of 0 uses a full 256-entry palette. Other depths read no
    // palette.
    const std::uint64_t paletteEntries = bitsPerPixel == 8 ? (colours != 0 ? colours : 256) : 0;
    // Rows are padded to whole 4-byte words. For example, width 3 at 24 bits gives (72 + 31) / 32
    // * 4 = 12 bytes per row.
    const std::uint64_t rowBytes = (std::uint64_t{static_cast<std::uint32_t>(width)} * bitsPerPixel + 31) / 32 * 4;
    // The sums are done in 64 bits, so large offsets cannot wrap below size. Passing this check
    // means every palette entry and row read below lies inside the buffer.
    if (paletteEntries > 256 || paletteOffset + paletteEntries * 4 > size ||
        pixelOffset + rowBytes * static_cast<std::uint64_t>(height) > size)
        return fail("Truncated bitmap.");
    try {
        image.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
    } catch (const std::bad_alloc&) {
        return fail("Out of memory.");
    }
    const unsigned char* palette = bytes + paletteOffset;
    const bool bottomUp = signedHeight > 0;
    for (std::int64_t y = 0; y < height; ++y) {
        // Bottom-up files store the last displayed row first, so output row y reads file row
        // height - 1 - y.
        const unsigned char* row = bytes + pixelOffset + rowBytes * static_cast<std::uint64_t>(bottomUp ? height - 1 - y : y);
        std::uint32_t* out = image.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (std::int32_t x = 0; x < width; ++x) {
            if (bitsPerPixel == 32) {
                // A 32-bit pixel is taken whole, alpha byte included. Its stored bytes B, G, R, A
                // read little-endian give 0xAARRGGBB.
                out[x] = le32(row + x * 4);
            } else {
                const unsigned char* bgr = bitsPerPixel == 24 ? row + x * 3 : nullptr;
                // An index past the palette's entries leaves bgr null, and the pixel becomes
                // opaque black.
                if (bgr == nullptr && row[x] < paletteEntries)
                    bgr = palette + row[x] * 4;
                out[x] = bgr == nullptr ? 0xFF000000u : 0xFF000000u | (bgr[2] << 16) | (bgr[1] << 8) | bgr[0];
            }
        }
    }
    // The size is stored only after the pixels are written, so a failed read keeps the previous
    // width and height.
    width_ = width;
    height_ = static_cast<int>(height);
    return true;
}

} // namespace sorrel::toolkit
