/*
 * Builds PNG and BMP byte streams from raw samples, using zlib only for deflate and CRC-32.
 * encodePng runs the samples through filteredRows, compresses them, and writes the signature,
 * IHDR, an optional PLTE and tRNS, one IDAT and IEND, each with putChunk. pngWithHeader writes
 * IHDR fields as given, and the with... helpers find a chunk with findChunk and flip one bit of an
 * existing file. encodeBmp writes the little-endian headers, then the palette and bottom-up padded
 * rows. PngVariety names one small image per layout.
 */
#include "tests/toolkit/support/TestPng.h"

#include <zlib.h>

#include <cstring>
#include <iterator>

namespace sorrel::test {

namespace {

// Samples per pixel; grey and palette images fall to the default of 1.
int channels(int colorType)
{
    switch (colorType) {
    case kPngGreyAlpha:
        return 2;
    case kPngRgb:
        return 3;
    case kPngRgba:
        return 4;
    default:
        return 1;
    }
}

Bytes signature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

// Big-endian, as PNG stores lengths, sizes and CRCs.
void put32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Little-endian, as the BMP header fields are stored.
void putLe(Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The CRC covers the type and data but not the length. An empty IEND therefore takes 12 bytes.
void putChunk(Bytes& out, const char* type, const Bytes& data)
{
    put32(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

std::uint32_t get32(const Bytes& bytes, std::size_t at)
{
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

// Where the first chunk of the type starts (its length field), or 0.
std::size_t findChunk(const Bytes& png, const char* type)
{
    // Chunks start after the 8-byte signature, and each takes 12 bytes plus its data length.
    // Offset 0 is never a chunk, so 0 means not found, and at + 12 <= size stops the scan before
    // reading past the end.
    for (std::size_t at = 8; at + 12 <= png.size(); at += get32(png, at) + 12) {
        if (std::memcmp(&png[at + 4], type, 4) == 0)
            return at;
    }
    return 0;
}

// Adam7: each pass's first column and row, and its steps.
struct Pass {
    int x, y, stepX, stepY;
};
// In a 9 x 9 image, pass 2 takes columns 4 (and no further) of rows 0 and 8.
constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// The image's rows as the compressed stream holds them: each after filter byte 0, and
// with interlacing the seven passes' reduced images one after another.
Bytes filteredRows(const PngImage& image)
{
    const int bits = channels(image.colorType) * image.bitDepth;
    const std::size_t rowBytes = (static_cast<std::size_t>(image.width) * bits + 7) / 8;
    const auto bitAt = [&](int x, int y, int bit) {
        // Bit offset of sample bit `bit` of pixel x within its row; samples are packed most
        // significant bit first.
        const std::size_t at = static_cast<std::size_t>(x) * bits + bit;
        return (image.rows[static_cast<std::size_t>(y) * rowBytes + at / 8] >> (7 - at % 8)) & 1;
    };
    const Pass whole{0, 0, 1, 1};
    Bytes out;
    for (const Pass& pass : image.interlaced ? std::vector<Pass>(std::begin(kAdam7), std::end(kAdam7))
                                             : std::vector<Pass>{whole}) {
        for (int y = pass.y; y < image.height; y += pass.stepY) {
            // A pass whose first column lies past the width adds no rows and no filter bytes. E.g.
            // pass 2 (x = 4) is empty for a 4-pixel-wide image.
            if (pass.x >= image.width)
                break;
            // Filter type 0, so the row's bytes are the samples unchanged.
            out.push_back(0);
            Bytes row;
            int bit = 0;
            for (int x = pass.x; x < image.width; x += pass.stepX) {
                for (int b = 0; b < bits; ++b, ++bit) {
                    // Each row starts a fresh byte, and the last byte is padded with zero bits.
                    // E.g. grey2, 4 pixels of 2 bits, fits in one byte.
                    if (bit % 8 == 0)
                        row.push_back(0);
                    row.back() = static_cast<std::uint8_t>(row.back() | bitAt(x, y, b) << (7 - bit % 8));
                }
            }
            out.insert(out.end(), row.begin(), row.end());
        }
    }
    return out;
}

} // namespace

Bytes encodePng(const PngImage& image)
{
    const Bytes rows = filteredRows(image);
    // compressBound gives room for the worst case; compress then lowers size to the bytes it
    // actually wrote.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    Bytes compressed(size);
    // A failed compression yields an empty vector rather than a PNG.
    if (compress(compressed.data(), &size, rows.data(), static_cast<uLong>(rows.size())) != Z_OK)
        return {};
    compressed.resize(size);
    Bytes header;
    put32(header, static_cast<std::uint32_t>(image.width));
    put32(header, static_cast<std::uint32_t>(image.height));
    // Compression method 0, filter method 0, and interlace method 1 for Adam7 or 0 for none.
    header.insert(header.end(), {static_cast<std::uint8_t>(image.bitDepth), static_cast<std::uint8_t>(image.colorType),
                                 0, 0, static_cast<std::uint8_t>(image.interlaced ? 1 : 0)});
    Bytes out = signature();
    putChunk(out, "IHDR", header);
    if (!image.palette.empty())
        putChunk(out, "PLTE", image.palette);
    if (!image.transparency.empty())
        putChunk(out, "tRNS", image.transparency);
    putChunk(out, "IDAT", compressed);
    putChunk(out, "IEND", {});
    return out;
}

Bytes encodeArgbPng(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    // Fields in declaration order: width, height, colour type, bit depth, interlaced, rows,
    // palette, transparency.
    PngImage image{width, height, kPngRgba, 8, false, {}, {}, {}};
    for (const std::uint32_t pixel : pixels) {
        // Takes R, G, B, then A out of 0xAARRGGBB. E.g. plainPixel(0, 0) = 0xFF6400C8 gives 64 00
        // C8 FF.
        for (const int shift : {16, 8, 0, 24})
            image.rows.push_back(static_cast<std::uint8_t>(pixel >> shift));
    }
    return encodePng(image);
}

Bytes pngWithHeader(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, std::uint8_t colorType)
{
    Bytes out = signature();
    Bytes header;
    put32(header, width);
    put32(header, height);
    // Bit depth and colour type go in unchecked, so combinations PNG forbids can be written.
    header.insert(header.end(), {bitDepth, colorType, 0, 0, 0});
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    putChunk(out, "IEND", {});
    return out;
}

Bytes withBadCrc(Bytes png, const char* type)
{
    const std::size_t at = findChunk(png, type);
    // at + 8 + length is where the CRC starts, and + 3 is its last byte. A missing chunk leaves
    // the PNG unchanged.
    if (at != 0)
        png[at + 8 + get32(png, at) + 3] ^= 1;
    return png;
}

Bytes withBadDataChecksum(Bytes png)
{
    const std::size_t at = findChunk(png, "IDAT");
    // Without an IDAT the PNG comes back unchanged.
    if (at == 0)
        return png;
    const std::uint32_t length = get32(png, at);
    png[at + 8 + length - 1] ^= 1; // the last byte of the Adler-32 after the deflate data
    // Recomputes the CRC over the type and the changed data and writes it big-endian, so only the
    // zlib check fails.
    const auto crc = static_cast<std::uint32_t>(crc32(0, &png[at + 4], length + 4));
    for (int i = 0; i < 4; ++i)
        png[at + 8 + length + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

Bytes encodeBmp(int width, int height, int bitsPerPixel, const Bytes& rows, const Bytes& palette)
{
    // Bits per row rounded up to a multiple of 32. E.g. width 3 at 24 bits: (72 + 31) / 32 * 4 =
    // 12 bytes, of which 9 hold samples.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * bitsPerPixel + 31) / 32 * 4;
    // 14-byte file header plus 40-byte info header plus the palette. Pal8.bmp's 6 entries of 4
    // bytes give 78.
    const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(palette.size());
    Bytes out = {'B', 'M'};
    putLe(out, offset + rowBytes * static_cast<std::uint32_t>(height), 4);
    putLe(out, 0, 4);
    putLe(out, offset, 4);
    putLe(out, 40, 4);
    putLe(out, static_cast<std::uint32_t>(width), 4);
    // A positive height marks the rows as bottom-up.
    putLe(out, static_cast<std::uint32_t>(height), 4);
    putLe(out, 1, 2);
    putLe(out, static_cast<std::uint32_t>(bitsPerPixel), 2);
    putLe(out, 0, 4);
    putLe(out, rowBytes * static_cast<std::uint32_t>(height), 4);
    // 2835 pixels per metre, about 72 per inch, for both axes.
    putLe(out, 2835, 4);
    putLe(out, 2835, 4);
    // Colours used equals the palette's entry count, 0 when there is none.
    putLe(out, static_cast<std::uint32_t>(palette.size() / 4), 4);
    putLe(out, 0, 4);
    out.insert(out.end(), palette.begin(), palette.end());
    // Rows are stored bottom-up, each padded to four bytes.
    const std::size_t packed = (static_cast<std::size_t>(width) * bitsPerPixel + 7) / 8;
    for (int y = height - 1; y >= 0; --y) {
        // The input rows are top-down and unpadded, packed bytes apiece.
        const auto from = rows.begin() + static_cast<std::ptrdiff_t>(y * packed);
        out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>(packed));
        out.insert(out.end(), rowBytes - packed, 0);
    }
    return out;
}

std::vector<std::pair<std::string, Bytes>> PngVariety()
{
    // palette2's 0x1B packs the four 2-bit samples 0, 1, 2, 3. palette-trns gives alpha to only
    // two of three entries. grey-trns's tRNS is the 16-bit grey value 6, the second pixel's. The 9
    // x 9 interlaced image makes all seven passes non-empty.
    return {
        {"rgb8", encodePng({2, 2, kPngRgb, 8, false, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}, {}, {}})},
        {"rgba8", encodePng({2, 1, kPngRgba, 8, false, {1, 2, 3, 4, 250, 251, 252, 0}, {}, {}})},
        {"rgba16", encodePng({1, 1, kPngRgba, 16, false, {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00, 0x80, 0x01}, {}, {}})},
        {"palette-trns", encodePng({3, 1, kPngPalette, 8, false, {0, 1, 2},
                                    {255, 0, 0, 0, 255, 0, 0, 0, 255}, {0, 128}})},
        {"palette2", encodePng({4, 1, kPngPalette, 2, false, {0x1B}, {9, 9, 9, 99, 99, 99, 199, 199, 199, 255, 255, 255}, {}})},
        {"grey8", encodePng({2, 1, kPngGrey, 8, false, {0, 200}, {}, {}})},
        {"grey16", encodePng({2, 1, kPngGrey, 16, false, {0x12, 0x34, 0xFE, 0xDC}, {}, {}})},
        {"grey2", encodePng({4, 1, kPngGrey, 2, false, {0x1B}, {}, {}})},
        {"grey-alpha", encodePng({1, 1, kPngGreyAlpha, 8, false, {77, 33}, {}, {}})},
        {"grey-trns", encodePng({2, 1, kPngGrey, 8, false, {5, 6}, {}, {0, 6}})},
        {"interlaced", encodePng({9, 9, kPngGrey, 8, true, Bytes(81, 7), {}, {}})},
    };
}

} // namespace sorrel::test
