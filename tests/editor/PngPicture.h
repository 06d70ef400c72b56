// A committed picture read back with libpng as straight-alpha RGBA, the way the toolkit sees it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    static PngPicture load(const std::string& path); // width 0 when it cannot be read

    const std::uint8_t* at(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
    // Whether two rectangles of the same size hold the same pixels.
    bool sameBlock(int x1, int y1, int x2, int y2, int w, int h) const;
};
