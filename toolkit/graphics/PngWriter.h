// Writes a bitmap's device pixels to a PNG file with 8-bit RGBA (straight alpha).
#pragma once

namespace sorrel::toolkit {

class Bitmap;

class PngWriter {
public:
    static bool writeFile(const char* path, const Bitmap& bitmap);
};

} // namespace sorrel::toolkit
