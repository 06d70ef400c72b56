/*
 * Encodes a straight-alpha RGBA buffer as a PNG through libpng. paletteOf decides the layout
 * first: a picture with at most 256 distinct RGBA values is written as 8-bit palette indices,
 * otherwise as RGB or RGBA rows depending on whether every alpha is 255. All rows are built in
 * memory before the first one is written, and the PngWrite holder releases the libpng structs on
 * every way out of writePng.
 */
#include "tools/images/PngFile.h"

#include <png.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

// Owns the libpng write and info structs so they are destroyed when writePng returns or throws.
struct PngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWrite() { png_destroy_write_struct(&png, &info); }
};

// The palette of the picture, or an empty map when it has more than 256 colours.
std::map<std::uint32_t, int> paletteOf(const std::vector<std::uint8_t>& rgba)
{
    // Keyed by the pixel packed as 0xRRGGBBAA, e.g. (255, 0, 0, 128) becomes 0xFF000080; the map
    // keeps keys sorted, so indices follow ascending packed value and the same pixels always give
    // the same palette.
    std::map<std::uint32_t, int> palette;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const std::uint32_t colour = std::uint32_t(rgba[i]) << 24 | rgba[i + 1] << 16 | rgba[i + 2] << 8 | rgba[i + 3];
        // Gives up as soon as a 257th distinct colour is inserted.
        if (palette.emplace(colour, 0).second && palette.size() > 256)
            return {};
    }
    int index = 0;
    for (auto& entry : palette)
        entry.second = index++;
    return palette;
}

} // namespace

void writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file)
        throw std::runtime_error("cannot write " + path);
    PngWrite w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    w.info = w.png ? png_create_info_struct(w.png) : nullptr;
    if (!w.info)
        throw std::runtime_error("libpng cannot start");
    // libpng reports errors by jumping back here, and the jump is turned into an exception.
    if (setjmp(png_jmpbuf(w.png)))
        throw std::runtime_error("libpng failed on " + path);
    png_init_io(w.png, file.get());
    png_set_compression_level(w.png, 9);

    bool opaque = true;
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        opaque = opaque && rgba[i] == 255;
    const auto palette = paletteOf(rgba);
    std::vector<std::uint8_t> rows;
    int channels = 0;
    if (!palette.empty()) {
        std::vector<png_color> colours;
        std::vector<png_byte> alphas;
        for (const auto& [colour, index] : palette) {
            colours.push_back({png_byte(colour >> 24), png_byte(colour >> 16), png_byte(colour >> 8)});
            alphas.push_back(png_byte(colour));
        }
        png_set_IHDR(w.png, w.info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(w.png, w.info, colours.data(), int(colours.size()));
        // Alpha goes into a tRNS chunk, one entry per palette colour, only when some pixel is not
        // fully opaque.
        if (!opaque)
            png_set_tRNS(w.png, w.info, alphas.data(), int(alphas.size()), nullptr);
        png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            const std::uint32_t colour = std::uint32_t(rgba[i]) << 24 | rgba[i + 1] << 16 | rgba[i + 2] << 8 | rgba[i + 3];
            rows.push_back(png_byte(palette.at(colour)));
        }
        channels = 1;
    } else {
        channels = opaque ? 3 : 4;
        png_set_IHDR(w.png, w.info, width, height, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Copies the first 3 or 4 bytes of each pixel, dropping alpha when the picture is opaque.
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            rows.insert(rows.end(), rgba.begin() + long(i), rgba.begin() + long(i) + channels);
    }
    png_write_info(w.png, w.info);
    // Each row starts width × channels bytes after the previous one.
    for (int y = 0; y < height; ++y)
        png_write_row(w.png, &rows[std::size_t(y) * width * channels]);
    png_write_end(w.png, nullptr);
}
