// The images compiled into the toolkit tests' own module, and what they hold.
#pragma once

#include "tests/toolkit/support/TestPng.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sorrel::test {

// 4 x 3 and, as DOTS@2X, 8 x 6 pixels of distinct colours.
std::uint32_t dotsPixel(int x, int y);
std::uint32_t dots2xPixel(int x, int y);
// 3 x 2, opaque, with no @2X image.
std::uint32_t plainPixel(int x, int y);
// 3 x 2: the 8-bit, 24-bit and 32-bit .bmp resources hold these.
std::uint32_t bitmapPixel(int x, int y);

// File name and content of every image of the tests' module.
std::vector<std::pair<std::string, Bytes>> TestModuleFiles();

} // namespace sorrel::test
