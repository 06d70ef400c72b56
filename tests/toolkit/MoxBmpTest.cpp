// Bitmaps: PNG decoding in every layout, refusal of bad data, module resources at
// scale 1 and 2, .bmp resources and files.
#include "tests/support/TempPath.h"
#include "tests/toolkit/support/TestImages.h"
#include "tests/toolkit/support/ToolkitFixture.h"
#include "toolkit/graphics/MoxBmp.h"
#include "toolkit/platform/MoxModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using namespace sorrel::test;

namespace {

// Reads device pixels rather than logical ones. It takes GetDeviceWidth pixels from each row, so
// any padding past the width in a row is left out, and a scale 2 bitmap gives its doubled pixels.
std::vector<std::uint32_t> pixelsOf(const CMoxBmp& bitmap)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < bitmap.GetDeviceHeight(); ++y)
        pixels.insert(pixels.end(), bitmap.Row(y), bitmap.Row(y) + bitmap.GetDeviceWidth());
    return pixels;
}

TEST(MoxBmp, DecodesEveryPngLayoutToStraightArgb)
{
    // Expected pixels are 0xAARRGGBB with straight, not premultiplied, colour. For example,
    // rgba8's second pixel keeps FAFBFC under an alpha of 0. Low bit depths spread over the full
    // range: grey2 gives 00, 55, AA and FF.
    const std::map<std::string, std::vector<std::uint32_t>> expected = {
        {"rgb8", {0xFF0A141E, 0xFF28323C, 0xFF46505A, 0xFF646E78}}, // no alpha: 255
        {"rgba8", {0x04010203, 0x00FAFBFC}},
        {"rgba16", {0x8012ABFF}},                                   // 16-bit channels keep their high byte
        {"palette-trns", {0x00FF0000, 0x8000FF00, 0xFF0000FF}},     // tRNS gives per-entry alpha
        {"palette2", {0xFF090909, 0xFF636363, 0xFFC7C7C7, 0xFFFFFFFF}},
        {"grey8", {0xFF000000, 0xFFC8C8C8}},
        {"grey16", {0xFF121212, 0xFFFEFEFE}},
        {"grey2", {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
        {"grey-alpha", {0x214D4D4D}},
        {"grey-trns", {0xFF050505, 0x00060606}},
        {"interlaced", std::vector<std::uint32_t>(81, 0xFF070707)},
    };
    ToolkitFixture toolkit;
    // expected.at throws if PngVariety yields a name missing from the map, so a new sample must be
    // added to both.
    for (const auto& [name, bytes] : PngVariety()) {
        CMoxBmp bitmap;
        ASSERT_TRUE(bitmap.LoadPNGFromMemory(bytes.data(), bytes.size())) << name;
        EXPECT_EQ(pixelsOf(bitmap), expected.at(name)) << name;
    }
}

TEST(MoxBmp, RefusesBadDataAndStaysEmpty)
{
    ToolkitFixture toolkit;
    const Bytes good = PngVariety().front().second;
    Bytes corrupt = good;
    corrupt[corrupt.size() - 20] ^= 0x55; // inside the image data: its checksum fails
    struct Case {
        const char* what;
        Bytes bytes;
        const char* logged;
    };
    // Cases that expect only the LoadPNGFromMemory prefix leave the decoder's own wording free.
    // The two oversized headers hit two separate limits with different messages.
    const Case cases[] = {
        {"nothing", {}, "Not PNG data."},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "Not PNG data."},
        {"truncated", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), "CMoxBmp::LoadPNGFromMemory() - "},
        {"corrupt", corrupt, "CMoxBmp::LoadPNGFromMemory() - "},
        {"100000 x 100000", PngWithHeader(100000, 100000, 8, 6), "exceeds user limit"},
        {"too many pixels", PngWithHeader(16384, 16384, 8, 6), "Image too large."},
        {"zero width", PngWithHeader(0, 10, 8, 6), "width is zero"},
        {"zero height", PngWithHeader(10, 0, 8, 6), "height is zero"},
        {"bit depth 3", PngWithHeader(4, 4, 3, 0), "CMoxBmp::LoadPNGFromMemory() - "},
    };
    for (const Case& c : cases) {
        CMoxBmp bitmap;
        // The bitmap holds a good image before each bad load, so the checks that follow show that
        // a failed load also drops the earlier content.
        ASSERT_TRUE(bitmap.LoadPNGFromMemory(good.data(), good.size()));
        toolkit.log.clear();
        EXPECT_FALSE(bitmap.LoadPNGFromMemory(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_TRUE(bitmap.IsEmpty()) << c.what;
        EXPECT_EQ(bitmap.LockBits(), nullptr) << c.what;
        EXPECT_TRUE(toolkit.Logged(c.logged)) << c.what << ": " << (toolkit.log.empty() ? "" : toolkit.log.back());
    }
    CMoxBmp bitmap;
    // A null buffer is refused even when the size is nonzero.
    EXPECT_FALSE(bitmap.LoadPNGFromMemory(nullptr, 100));
}

TEST(MoxBmp, CreateChecksTheSize)
{
    ToolkitFixture toolkit;
    // At scale 2, create(3, 2) makes 6 by 4 device pixels: the stride is 6 x 4 bytes = 24, and
    // there are 24 pixels, all zero.
    CMoxBmp bitmap(2);
    ASSERT_TRUE(bitmap.create(3, 2));
    EXPECT_EQ(bitmap.GetDeviceWidth(), 6);
    EXPECT_EQ(bitmap.GetStride(), 24);
    EXPECT_EQ(pixelsOf(bitmap), std::vector<std::uint32_t>(24, 0u));
    // The sizes tried are zero, negative, a width of 8193 and a height of 100000. Each is refused
    // and leaves the bitmap empty, although it held the 3 x 2 image first.
    for (const auto& [width, height] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {8193, 1}, {1, 100000}}) {
        EXPECT_FALSE(bitmap.create(width, height)) << width << " x " << height;
        EXPECT_TRUE(bitmap.IsEmpty());
    }
    EXPECT_TRUE(toolkit.Logged("CMoxBmp::Create() - Invalid size"));
}

TEST(MoxBmp, LoadsModuleResourcesByNameWithoutRegardToCase)
{
    ToolkitFixture toolkit;
    CMoxBmp single;
    // The names dots, Dots and PLAIN match their resources whatever the case.
    ASSERT_TRUE(single.LoadPNG("dots"));
    ASSERT_EQ(single.GetWidth(), 4);
    ASSERT_EQ(single.GetHeight(), 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(single.GetPixel(x, y), DotsPixel(x, y));
    }

    // At scale 2 the NAME@2X image is taken as it is.
    CMoxBmp doubled(2);
    ASSERT_TRUE(doubled.LoadPNG("Dots"));
    // GetWidth stays logical (4) while the device width is 8.
    EXPECT_EQ(doubled.GetWidth(), 4);
    EXPECT_EQ(doubled.GetDeviceWidth(), 8);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(doubled.Row(y)[x], Dots2xPixel(x, y));
    }

    // Without one, every pixel of NAME is doubled.
    CMoxBmp fallback(2);
    ASSERT_TRUE(fallback.LoadPNG("PLAIN"));
    EXPECT_EQ(fallback.GetHeight(), 2);
    // In the fallback the 3 x 2 image becomes 6 x 4, each source pixel being repeated over a 2 x 2
    // block.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(fallback.Row(y)[x], PlainPixel(x / 2, y / 2));
    }
}

TEST(MoxBmp, RefusesMissingAndBrokenResources)
{
    ToolkitFixture toolkit;
    struct Case {
        const char* name;
        const char* logged;
    };
    const Case cases[] = {
        {"missing", "CMoxBmp::LoadPNG() - Failed to find the resource."},
        {nullptr, "CMoxBmp::LoadPNG() - Failed to find the resource."},
        {"notpng", "CMoxBmp::LoadPNG() - The resource is not a PNG image."},
        {"truncated", "CMoxBmp::LoadPNGFromMemory() - "},
        {"pal8", "CMoxBmp::LoadPNG() - Failed to find the resource."}, // a .bmp is no PNG resource
    };
    // Every case must fail in the same way at scale 2, where the @2X lookup comes first, as at
    // scale 1.
    for (const int scale : {1, 2}) {
        for (const Case& c : cases) {
            CMoxBmp bitmap(scale);
            toolkit.log.clear();
            EXPECT_FALSE(bitmap.LoadPNG(c.name)) << (c.name ? c.name : "null");
            EXPECT_TRUE(bitmap.IsEmpty());
            EXPECT_TRUE(toolkit.Logged(c.logged)) << (c.name ? c.name : "null");
        }
    }
}

TEST(MoxBmp, LoadsBitmapResources)
{
    ToolkitFixture toolkit;
    // Three pixel layouts must all give the same 3 x 2 BitmapPixel values, and PAL8 matches the
    // pal8 resource whatever the case.
    for (const char* name : {"PAL8", "rgb24", "Argb32"}) {
        CMoxBmp bitmap;
        ASSERT_TRUE(bitmap.LoadBitmapResource(name)) << name;
        ASSERT_EQ(bitmap.GetWidth(), 3);
        ASSERT_EQ(bitmap.GetHeight(), 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(bitmap.GetPixel(x, y), BitmapPixel(x, y)) << name;
        }
    }
    CMoxBmp bitmap;
    EXPECT_FALSE(bitmap.LoadBitmapResource("CutBmp"));
    EXPECT_TRUE(toolkit.Logged("CMoxBmp::LoadBitmapResource() - Truncated bitmap."));
    // The reverse of the pal8 case: a PNG resource is not found as a bitmap resource.
    EXPECT_FALSE(bitmap.LoadBitmapResource("dots"));
}

TEST(MoxBmp, LoadsPngFiles)
{
    ToolkitFixture toolkit;
    const std::filesystem::path folder = std::filesystem::path(sorrel::test::uniqueTempPath("bmp-files"));
    std::filesystem::create_directories(folder);
    const Bytes bytes = PngVariety().front().second;
    std::ofstream(folder / "image.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    CMoxBmp bitmap;
    EXPECT_TRUE(bitmap.LoadPNGFromFile((folder / "image.png").c_str()));
    EXPECT_EQ(bitmap.GetWidth(), 2);
    // Both a folder and a missing file fail. The first of them runs while the bitmap still holds
    // image.png, so it also shows that the image is cleared.
    for (const std::filesystem::path& path : {folder, folder / "none.png"}) {
        EXPECT_FALSE(bitmap.LoadPNGFromFile(path.c_str()));
        EXPECT_TRUE(bitmap.IsEmpty());
    }
    EXPECT_TRUE(toolkit.Logged("CMoxBmp::LoadPNGFromFile() - "));
    std::filesystem::remove_all(folder);
}

// Every image compiled into the module decodes at both scales.
TEST(MoxBmp, EveryModuleImageLoads)
{
    for (const MoxResource& resource : MoxModuleImages().Resources()) {
        const std::string name = resource.name;
        // Names holding '@' are the scale 2 variants. They are reached through their base name
        // when a scale 2 bitmap loads it, so they are not loaded on their own.
        if (std::string(resource.type) != "PNG" || name.find('@') != std::string::npos)
            continue;
        for (const int scale : {1, 2}) {
            CMoxBmp bitmap(scale);
            EXPECT_TRUE(bitmap.LoadPNG(name.c_str())) << name << " at scale " << scale;
        }
    }
}

} // namespace
