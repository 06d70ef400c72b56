// PNG and BMP data for the toolkit's tests, in every layout the loader handles (written
// here with zlib alone, so that every system builds them), and hand-made PNG headers
// that no encoder would write.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sorrel::test {

using Bytes = std::vector<std::uint8_t>;

// The colour types of a PNG header.
enum PngColourType : int {
    kPngGrey = 0,
    kPngRgb = 2,
    kPngPalette = 3,
    kPngGreyAlpha = 4,
    kPngRgba = 6,
};

struct PngImage {
    int width = 0;
    int height = 0;
    int colorType = kPngGrey;
    int bitDepth = 8;
    bool interlaced = false;
    Bytes rows;                      // packed samples, row after row, no filter bytes
    std::vector<std::uint8_t> palette; // R, G, B per entry
    Bytes transparency;              // the tRNS chunk's content
};

Bytes encodePng(const PngImage& image);
// An RGBA PNG of 0xAARRGGBB pixels, row after row.
Bytes encodeArgbPng(int width, int height, const std::vector<std::uint32_t>& pixels);
// Signature, an IHDR chunk with the given fields, an empty IDAT and IEND.
Bytes pngWithHeader(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, std::uint8_t colorType);
// The PNG with the CRC of its first chunk of the type made wrong.
Bytes withBadCrc(Bytes png, const char* type);
// The PNG with the checksum at the end of its compressed image data made wrong, and
// the chunk's CRC right.
Bytes withBadDataChecksum(Bytes png);
// A bottom-up .bmp file with 8 (palette of BGRx entries), 24 or 32 bits per pixel.
Bytes encodeBmp(int width, int height, int bitsPerPixel, const Bytes& rows, const Bytes& palette);

// Small images of every layout, by name, for the loader's tests and the fuzzer's seeds.
std::vector<std::pair<std::string, Bytes>> PngVariety();

} // namespace sorrel::test
