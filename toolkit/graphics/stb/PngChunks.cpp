/*
 * Walks a PNG's chunks in memory in the order libpng would read them. checkPngChunks checks each
 * chunk's bounds and CRC, passes IHDR to checkHeader for its fields, and feeds every IDAT's data
 * in turn to one ImageDataCheck, which inflates the whole stream to learn whether it ends with a
 * good checksum. The walk stops at IEND. Ancillary chunks with a bad CRC are left out by copying
 * everything else into chunks.kept, which starts the first time such a chunk appears. The first
 * fault found is returned as a message; null means the data passed.
 */
#include "toolkit/graphics/stb/PngChunks.h"

// The input stays const.
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace sorrel::toolkit {

namespace {

constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kHeaderBytes = 13;
// The largest length a PNG chunk may declare.
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;
// When set, the chunk is ancillary, and a bad CRC skips it instead of failing.
constexpr unsigned char kAncillaryBit = 0x20; // in the type's first letter

// Four bytes, most significant first.
std::uint32_t bigEndian(const unsigned char* bytes)
{
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

struct ColourType {
    std::uint8_t type;
    std::array<std::uint8_t, 5> bitDepths; // 0 ends the list
};

// The bit depths each colour type allows.
constexpr ColourType kColourTypes[] = {
    {0, {1, 2, 4, 8, 16}}, // grey
    {2, {8, 16}},          // RGB
    {3, {1, 2, 4, 8}},     // palette
    {4, {8, 16}},          // grey and alpha
    {6, {8, 16}},          // RGBA
};

// data points at the chunk's data. width and height are stored before the remaining fields are
// checked, so after a fault they may already hold values.
const char* checkHeader(const unsigned char* data, std::uint32_t length, std::uint32_t maxDimension, PngChunks& chunks)
{
    if (length != kHeaderBytes)
        return "IHDR: invalid";
    chunks.width = bigEndian(data);
    chunks.height = bigEndian(data + 4);
    if (chunks.width == 0)
        return "Image width is zero in IHDR";
    if (chunks.height == 0)
        return "Image height is zero in IHDR";
    if (chunks.width > maxDimension)
        return "Image width exceeds user limit in IHDR";
    if (chunks.height > maxDimension)
        return "Image height exceeds user limit in IHDR";
    const auto colourType = std::find_if(std::begin(kColourTypes), std::end(kColourTypes),
                                         [&](const ColourType& each) { return each.type == data[9]; });
    if (colourType == std::end(kColourTypes))
        return "Invalid color type in IHDR";
    const auto& depths = colourType->bitDepths;
    // A zero depth must be refused on its own, because the zero that ends a shorter list would
    // otherwise match it.
    if (data[8] == 0 || std::find(depths.begin(), depths.end(), data[8]) == depths.end())
        return "Invalid color type/bit depth combination in IHDR";
    if (data[10] != 0)
        return "Unknown compression method in IHDR";
    if (data[11] != 0)
        return "Unknown filter method in IHDR";
    // 0 is no interlace and 1 is Adam7; anything higher is refused.
    if (data[12] > 1)
        return "Unknown interlace method in IHDR";
    return nullptr;
}

// Inflates the image data, chunk after chunk, into a small buffer that is thrown away:
// only whether the stream is whole and its checksum right matters here.
class ImageDataCheck {
public:
    // When inflateInit fails, every add reports out of memory.
    ImageDataCheck() { started_ = inflateInit(&stream_) == Z_OK; }
    ~ImageDataCheck()
    {
        if (started_)
            inflateEnd(&stream_);
    }
    ImageDataCheck(const ImageDataCheck&) = delete;
    ImageDataCheck& operator=(const ImageDataCheck&) = delete;

    const char* add(const unsigned char* data, std::uint32_t size)
    {
        if (!started_)
            return "Out of memory.";
        stream_.next_in = data;
        stream_.avail_in = size;
        // The output is thrown away each round into the same 4096 bytes. Input after the stream's
        // end is not inflated.
        while (stream_.avail_in > 0 && !ended_) {
            stream_.next_out = buffer_.data();
            stream_.avail_out = static_cast<uInt>(buffer_.size());
            const int result = inflate(&stream_, Z_NO_FLUSH);
            ended_ = result == Z_STREAM_END;
            if (result != Z_OK && !ended_)
                return stream_.msg != nullptr ? stream_.msg : "Damaged image data";
        }
        return nullptr;
    }

    // Called at IEND: the stream must have reached its end by then.
    const char* end() const { return ended_ ? nullptr : "Not enough image data"; }

private:
    z_stream stream_{};
    std::array<unsigned char, 4096> buffer_{};
    bool started_ = false;
    bool ended_ = false;
};

} // namespace

const char* checkPngChunks(const unsigned char* bytes, std::size_t size, std::uint32_t maxDimension,
                           std::size_t maxChunkBytes, PngChunks& chunks)
{
    chunks.kept.clear();
    ImageDataCheck imageData;
    bool seenImageData = false;
    // The eight signature bytes are skipped, not compared; size must be at least that many.
    for (std::size_t at = kSignatureBytes;;) {
        // at never passes size, because next was bounded by the check below on the previous chunk.
        if (size - at < 8)
            return "Unexpected end of data";
        const std::uint32_t length = bigEndian(bytes + at);
        const unsigned char* type = bytes + at + 4;
        if (length > kMaxChunkLength)
            return "PNG unsigned integer out of range";
        // Written as a subtraction so that a length near the limit cannot overflow at + length.
        // The 4 is the CRC after the data.
        if (size - at - 8 < std::size_t{length} + 4)
            return "Unexpected end of data";
        // Four bytes of length, four of type, the data and four of CRC.
        const std::size_t next = at + length + 12;
        const bool isHeader = std::memcmp(type, "IHDR", 4) == 0;
        const bool isImageData = std::memcmp(type, "IDAT", 4) == 0;
        // IHDR must be the first chunk and only the first.
        if ((at == kSignatureBytes) != isHeader)
            return isHeader ? "IHDR: out of place" : "Missing IHDR before image data";
        // IDAT is exempt because the image data may be larger and is inflated piece by piece.
        if (!isImageData && length > maxChunkBytes)
            return "chunk data is too large";
        // The CRC covers the type and the data, not the length.
        if (crc32(0, type, length + 4) != bigEndian(type + length + 4)) {
            if ((type[0] & kAncillaryBit) == 0)
                return "CRC error";
            // At the first bad ancillary chunk, everything before it, signature included, is
            // copied. Later good chunks are appended below.
            if (chunks.kept.empty())
                chunks.kept.assign(bytes, bytes + at);
            at = next;
            continue;
        }
        if (!chunks.kept.empty())
            chunks.kept.insert(chunks.kept.end(), bytes + at, bytes + next);
        if (isHeader) {
            if (const char* fault = checkHeader(type + 4, length, maxDimension, chunks))
                return fault;
        }
        if (isImageData) {
            seenImageData = true;
            if (const char* fault = imageData.add(type + 4, length))
                return fault;
        }
        if (std::memcmp(type, "IEND", 4) == 0)
            return seenImageData ? imageData.end() : "Not enough image data";
        at = next;
    }
}

} // namespace sorrel::toolkit
