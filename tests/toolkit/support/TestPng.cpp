#include "tests/toolkit/support/TestPng.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>

namespace sorrel::test {

namespace {

void append(Bytes& out, png_bytep data, png_size_t size) { out.insert(out.end(), data, data + size); }

void writeToVector(png_structp png, png_bytep data, png_size_t size)
{
    append(*static_cast<Bytes*>(png_get_io_ptr(png)), data, size);
}

void flushNothing(png_structp) {}

int channels(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

void put32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putLe(Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putChunk(Bytes& out, const char* type, const Bytes& data)
{
    put32(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

} // namespace

Bytes encodePng(const PngImage& image)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const std::size_t rowBytes = (static_cast<std::size_t>(image.width) * channels(image.colorType) * image.bitDepth + 7) / 8;
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(image.rows.data()) + y * rowBytes;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, writeToVector, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
                 image.bitDepth, image.colorType, image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (std::size_t i = 0; i + 2 < image.palette.size(); i += 3)
        palette.push_back({image.palette[i], image.palette[i + 1], image.palette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!image.transparency.empty()) {
        png_color_16 colour{};
        if (image.colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, image.transparency.data(), static_cast<int>(image.transparency.size()), nullptr);
        } else {
            colour.gray = static_cast<png_uint_16>(image.transparency[0] << 8 | image.transparency[1]);
            png_set_tRNS(png, info, nullptr, 0, &colour);
        }
    }
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes encodeArgbPng(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    PngImage image{width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, {}};
    for (const std::uint32_t pixel : pixels) {
        for (const int shift : {16, 8, 0, 24})
            image.rows.push_back(static_cast<std::uint8_t>(pixel >> shift));
    }
    return encodePng(image);
}

Bytes pngWithHeader(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, std::uint8_t colorType)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {bitDepth, colorType, 0, 0, 0});
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    putChunk(out, "IEND", {});
    return out;
}

Bytes encodeBmp(int width, int height, int bitsPerPixel, const Bytes& rows, const Bytes& palette)
{
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * bitsPerPixel + 31) / 32 * 4;
    const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(palette.size());
    Bytes out = {'B', 'M'};
    putLe(out, offset + rowBytes * static_cast<std::uint32_t>(height), 4);
    putLe(out, 0, 4);
    putLe(out, offset, 4);
    putLe(out, 40, 4);
    putLe(out, static_cast<std::uint32_t>(width), 4);
    putLe(out, static_cast<std::uint32_t>(height), 4);
    putLe(out, 1, 2);
    putLe(out, static_cast<std::uint32_t>(bitsPerPixel), 2);
    putLe(out, 0, 4);
    putLe(out, rowBytes * static_cast<std::uint32_t>(height), 4);
    putLe(out, 2835, 4);
    putLe(out, 2835, 4);
    putLe(out, static_cast<std::uint32_t>(palette.size() / 4), 4);
    putLe(out, 0, 4);
    out.insert(out.end(), palette.begin(), palette.end());
    // Rows are stored bottom-up, each padded to four bytes.
    const std::size_t packed = (static_cast<std::size_t>(width) * bitsPerPixel + 7) / 8;
    for (int y = height - 1; y >= 0; --y) {
        const auto from = rows.begin() + static_cast<std::ptrdiff_t>(y * packed);
        out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>(packed));
        out.insert(out.end(), rowBytes - packed, 0);
    }
    return out;
}

std::vector<std::pair<std::string, Bytes>> PngVariety()
{
    return {
        {"rgb8", encodePng({2, 2, PNG_COLOR_TYPE_RGB, 8, false, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}, {}, {}})},
        {"rgba8", encodePng({2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {1, 2, 3, 4, 250, 251, 252, 0}, {}, {}})},
        {"rgba16", encodePng({1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00, 0x80, 0x01}, {}, {}})},
        {"palette-trns", encodePng({3, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1, 2},
                                    {255, 0, 0, 0, 255, 0, 0, 0, 255}, {0, 128}})},
        {"palette2", encodePng({4, 1, PNG_COLOR_TYPE_PALETTE, 2, false, {0x1B}, {9, 9, 9, 99, 99, 99, 199, 199, 199, 255, 255, 255}, {}})},
        {"grey8", encodePng({2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0, 200}, {}, {}})},
        {"grey16", encodePng({2, 1, PNG_COLOR_TYPE_GRAY, 16, false, {0x12, 0x34, 0xFE, 0xDC}, {}, {}})},
        {"grey2", encodePng({4, 1, PNG_COLOR_TYPE_GRAY, 2, false, {0x1B}, {}, {}})},
        {"grey-alpha", encodePng({1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {77, 33}, {}, {}})},
        {"grey-trns", encodePng({2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {5, 6}, {}, {0, 6}})},
        {"interlaced", encodePng({9, 9, PNG_COLOR_TYPE_GRAY, 8, true, Bytes(81, 7), {}, {}})},
    };
}

} // namespace sorrel::test
