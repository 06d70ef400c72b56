#include "toolkit/graphics/stb/PngChunks.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace sorrel::toolkit {

namespace {

constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kHeaderBytes = 13;
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;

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

const char* checkHeader(const unsigned char* data, std::uint32_t length, std::uint32_t maxDimension, PngHeader& header)
{
    if (length != kHeaderBytes)
        return "IHDR: invalid";
    header.width = bigEndian(data);
    header.height = bigEndian(data + 4);
    if (header.width == 0)
        return "Image width is zero in IHDR";
    if (header.height == 0)
        return "Image height is zero in IHDR";
    if (header.width > maxDimension)
        return "Image width exceeds user limit in IHDR";
    if (header.height > maxDimension)
        return "Image height exceeds user limit in IHDR";
    const auto colourType = std::find_if(std::begin(kColourTypes), std::end(kColourTypes),
                                         [&](const ColourType& each) { return each.type == data[9]; });
    if (colourType == std::end(kColourTypes))
        return "Invalid color type in IHDR";
    const auto& depths = colourType->bitDepths;
    if (data[8] == 0 || std::find(depths.begin(), depths.end(), data[8]) == depths.end())
        return "Invalid color type/bit depth combination in IHDR";
    if (data[10] != 0)
        return "Unknown compression method in IHDR";
    if (data[11] != 0)
        return "Unknown filter method in IHDR";
    if (data[12] > 1)
        return "Unknown interlace method in IHDR";
    return nullptr;
}

} // namespace

const char* checkPngChunks(const unsigned char* bytes, std::size_t size, std::uint32_t maxDimension,
                           std::size_t maxChunkBytes, PngHeader& header)
{
    bool imageData = false;
    for (std::size_t at = kSignatureBytes; ; ) {
        if (size - at < 8)
            return "Unexpected end of data";
        const std::uint32_t length = bigEndian(bytes + at);
        const unsigned char* type = bytes + at + 4;
        if (length > kMaxChunkLength)
            return "PNG unsigned integer out of range";
        if (size - at - 8 < std::size_t{length} + 4)
            return "Unexpected end of data";
        const bool isImageData = std::memcmp(type, "IDAT", 4) == 0;
        if (!isImageData && length > maxChunkBytes)
            return "chunk data is too large";
        const auto typed = static_cast<uInt>(length + 4);
        if (crc32(0, type, typed) != bigEndian(type + typed))
            return "CRC error";
        const bool first = at == kSignatureBytes;
        if (first != (std::memcmp(type, "IHDR", 4) == 0))
            return first ? "Missing IHDR before image data" : "IHDR: out of place";
        if (first) {
            if (const char* fault = checkHeader(type + 4, length, maxDimension, header))
                return fault;
        }
        if (std::memcmp(type, "IEND", 4) == 0)
            return imageData ? nullptr : "Not enough image data";
        imageData = imageData || isImageData;
        at += std::size_t{length} + 12;
    }
}

} // namespace sorrel::toolkit
