/*
 * Gives the pixel formulas and the file contents of the images in the tests' module. pixels
 * samples a formula into a row-major vector for encodeArgbPng. The BMP palette and rows come from
 * bitmapPixel, so all three .bmp files hold the same 3 x 2 colours. TestModuleFiles pairs each
 * name with its bytes and adds three broken files: a text file named .png, a PNG cut short, and a
 * BMP with its tail removed.
 */
#include "tests/toolkit/support/TestImages.h"

namespace sorrel::test {

namespace {

// Index y * width + x, the row-by-row order encodeArgbPng reads.
std::vector<std::uint32_t> pixels(int width, int height, std::uint32_t (*pixel)(int, int))
{
    std::vector<std::uint32_t> out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            out.push_back(pixel(x, y));
    }
    return out;
}

// Palette entries are B, G, R, unused; pixel (x, y) uses entry y x 3 + x.
Bytes bitmapPalette()
{
    Bytes palette;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // E.g. (1, 0) gives 0xFF330233, stored as B 0x33, G 0x02, R 0x33, then 0.
            const std::uint32_t pixel = bitmapPixel(x, y);
            palette.insert(palette.end(), {static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 8),
                                           static_cast<std::uint8_t>(pixel >> 16), 0});
        }
    }
    return palette;
}

Bytes bitmapRows(int bitsPerPixel)
{
    Bytes rows;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const std::uint32_t pixel = bitmapPixel(x, y);
            // With 8 bits each pixel is its own palette index y * 3 + x, e.g. (2, 1) is 5, the
            // entry bitmapPalette wrote for it.
            if (bitsPerPixel == 8) {
                rows.push_back(static_cast<std::uint8_t>(y * 3 + x));
                continue;
            }
            // Low byte first, so 0xFF330233 becomes 33 02 33 at 24 bits, plus FF at 32 bits.
            for (int byte = 0; byte < bitsPerPixel / 8; ++byte)
                rows.push_back(static_cast<std::uint8_t>(pixel >> (8 * byte)));
        }
    }
    return rows;
}

} // namespace

// Alpha 0x80, so these pixels are half transparent. E.g. (3, 2) is 0x80B4A011; for 4 x 3, x * 60
// and y * 80 stay within a byte.
std::uint32_t dotsPixel(int x, int y) { return 0x80000000u | static_cast<std::uint32_t>(x * 60) << 16 | static_cast<std::uint32_t>(y * 80) << 8 | 0x11u; }

// For 8 x 6, x * 30 reaches 210 and y * 40 reaches 200, both under 256.
std::uint32_t dots2xPixel(int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x * 30) << 8 | static_cast<std::uint32_t>(y * 40); }

std::uint32_t plainPixel(int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(100 + x) << 16 | static_cast<std::uint32_t>(200 + y); }

std::uint32_t bitmapPixel(int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x * 50 + 1) << 16 | static_cast<std::uint32_t>(y * 90 + 2) << 8 | 0x33u; }

std::vector<std::pair<std::string, Bytes>> TestModuleFiles()
{
    const Bytes plain = encodeArgbPng(3, 2, pixels(3, 2, plainPixel));
    const std::string text = "this is not a PNG image";
    Bytes argb32 = encodeBmp(3, 2, 32, bitmapRows(32), {});
    return {
        {"DOTS.png", encodeArgbPng(4, 3, pixels(4, 3, dotsPixel))},
        {"DOTS@2X.png", encodeArgbPng(8, 6, pixels(8, 6, dots2xPixel))},
        {"Plain.png", plain},
        {"NotPng.png", Bytes(text.begin(), text.end())},
        {"Truncated.png", Bytes(plain.begin(), plain.begin() + 40)},
        {"Pal8.bmp", encodeBmp(3, 2, 8, bitmapRows(8), bitmapPalette())},
        {"Rgb24.bmp", encodeBmp(3, 2, 24, bitmapRows(24), {})},
        {"Argb32.bmp", argb32},
        {"CutBmp.bmp", Bytes(argb32.begin(), argb32.end() - 4)},
    };
}

} // namespace sorrel::test
