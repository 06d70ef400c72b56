/*
 * Reads a PNG file through libpng into PngPicture's packed buffer of 8-bit RGBA pixels, stored row
 * after row with no padding, and compares equal-sized blocks of it. load returns an empty picture
 * with width 0 when the file cannot be opened or libpng reports an error.
 */
#include "tests/editor/PngPicture.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

PngPicture PngPicture::load(const std::string& path)
{
    PngPicture picture;
    // The file is closed by fclose on every return, including the error return after libpng jumps
    // back to setjmp.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        return picture;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping here. Because the picture may be partly filled by then, a
    // fresh empty one is returned.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngPicture{};
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    // These transformations turn palette, grey and 16-bit input into 8-bit RGB, adding opaque
    // alpha where none exists, so every pixel takes 4 bytes.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Applies the transformations so the row sizes read afterwards match the 4-byte layout.
    png_read_update_info(png, info);
    picture.width = int(png_get_image_width(png, info));
    picture.height = int(png_get_image_height(png, info));
    picture.rgba.resize(std::size_t(picture.width) * picture.height * 4);
    std::vector<png_bytep> rows(std::size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        rows[std::size_t(y)] = &picture.rgba[std::size_t(y) * picture.width * 4];
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return picture;
}

// Compares w × 4 bytes on each of h rows and stops at the first differing row. Both blocks must
// lie inside the picture.
bool PngPicture::sameBlock(int x1, int y1, int x2, int y2, int w, int h) const
{
    for (int y = 0; y < h; ++y)
        if (std::memcmp(at(x1, y1 + y), at(x2, y2 + y), std::size_t(w) * 4) != 0)
            return false;
    return true;
}
