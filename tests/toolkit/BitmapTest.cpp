// Bitmaps: PNG decoding in every layout, refusal of bad data, module resources at
// scale 1 and 2, .bmp resources and files.
#include "tests/support/TempPath.h"
#include "tests/toolkit/support/TestImages.h"
#include "tests/toolkit/support/ToolkitFixture.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/platform/Module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

using namespace sorrel::test;

namespace {

// Copies rows at device size, so a scale-2 bitmap yields four times getWidth × getHeight words;
// row(y) points at getDeviceWidth words.
std::vector<std::uint32_t> pixelsOf(const sorrel::toolkit::Bitmap& bitmap)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < bitmap.getDeviceHeight(); ++y)
        pixels.insert(pixels.end(), bitmap.row(y), bitmap.row(y) + bitmap.getDeviceWidth());
    return pixels;
}

TEST(Bitmap, DecodesEveryPngLayoutToStraightArgb)
{
    // Words are 0xAARRGGBB with straight alpha, in row order. rgba8 keeps colour 0xFAFBFC under
    // alpha 0, which premultiplying would have turned to zero.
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
    // expected.at throws for a name that isn't in the map, so each new entry of PngVariety needs a
    // row here.
    for (const auto& [name, bytes] : PngVariety()) {
        sorrel::toolkit::Bitmap bitmap;
        ASSERT_TRUE(bitmap.loadPNGFromMemory(bytes.data(), bytes.size())) << name;
        EXPECT_EQ(pixelsOf(bitmap), expected.at(name)) << name;
    }
}

TEST(Bitmap, RefusesBadDataAndStaysEmpty)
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
    // The logged texts are fragments. The truncated, corrupt and bit-depth cases check only the
    // common prefix and leave the rest of the message unchecked.
    const Case cases[] = {
        {"nothing", {}, "Not PNG data."},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "Not PNG data."},
        {"truncated", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), "CMoxBmp::LoadPNGFromMemory() - "},
        {"corrupt", corrupt, "CMoxBmp::LoadPNGFromMemory() - "},
        {"100000 x 100000", pngWithHeader(100000, 100000, 8, 6), "exceeds user limit"},
        {"too many pixels", pngWithHeader(16384, 16384, 8, 6), "Image too large."},
        {"zero width", pngWithHeader(0, 10, 8, 6), "width is zero"},
        {"zero height", pngWithHeader(10, 0, 8, 6), "height is zero"},
        {"bit depth 3", pngWithHeader(4, 4, 3, 0), "CMoxBmp::LoadPNGFromMemory() - "},
    };
    for (const Case& c : cases) {
        sorrel::toolkit::Bitmap bitmap;
        // Each bitmap first holds a good image, so isEmpty and a null lockBits afterwards show
        // that a failed load drops what was loaded before.
        ASSERT_TRUE(bitmap.loadPNGFromMemory(good.data(), good.size()));
        // Clearing after the good load means logged sees only the messages of this case.
        toolkit.log.clear();
        EXPECT_FALSE(bitmap.loadPNGFromMemory(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_TRUE(bitmap.isEmpty()) << c.what;
        EXPECT_EQ(bitmap.lockBits(), nullptr) << c.what;
        EXPECT_TRUE(toolkit.logged(c.logged)) << c.what << ": " << (toolkit.log.empty() ? "" : toolkit.log.back());
    }
    sorrel::toolkit::Bitmap bitmap;
    // A null pointer with a nonzero size is refused too.
    EXPECT_FALSE(bitmap.loadPNGFromMemory(nullptr, 100));
}

// A wrong CRC refuses the image in a critical chunk and drops an ancillary chunk, as
// libpng does; a wrong checksum of the image data refuses it.
TEST(Bitmap, ChecksumFaultsRefuseTheImageOrDropTheChunk)
{
    ToolkitFixture toolkit;
    // palette-trns has both critical chunks and an ancillary tRNS, so one image serves both kinds
    // of fault.
    const auto variety = PngVariety();
    const Bytes good = std::find_if(variety.begin(), variety.end(), [](const auto& each) {
                           return each.first == "palette-trns";
                       })->second;
    // The palette colours at alpha 255: what remains once the dropped tRNS no longer gives alphas
    // 0x00, 0x80 and 0xFF.
    const std::vector<std::uint32_t> opaque = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    const struct {
        const char* what;
        Bytes bytes;
        std::vector<std::uint32_t> pixels; // empty: refused
    } cases[] = {
        {"IHDR", withBadCrc(good, "IHDR"), {}},
        {"PLTE", withBadCrc(good, "PLTE"), {}},
        {"IDAT", withBadCrc(good, "IDAT"), {}},
        {"IEND", withBadCrc(good, "IEND"), {}},
        {"tRNS", withBadCrc(good, "tRNS"), opaque},
        {"image data", withBadDataChecksum(good), {}},
    };
    for (const auto& c : cases) {
        sorrel::toolkit::Bitmap bitmap;
        // Load success must match whether pixels are expected, and a refused load leaves no pixels
        // at all.
        EXPECT_EQ(bitmap.loadPNGFromMemory(c.bytes.data(), c.bytes.size()), !c.pixels.empty()) << c.what;
        EXPECT_EQ(pixelsOf(bitmap), c.pixels) << c.what;
    }
}

TEST(Bitmap, CreateChecksTheSize)
{
    ToolkitFixture toolkit;
    // Scale 2 doubles each side: 3 × 2 becomes 6 × 4 device pixels, a stride of 6 × 4 bytes = 24,
    // and 24 zero pixels.
    sorrel::toolkit::Bitmap bitmap(2);
    ASSERT_TRUE(bitmap.create(3, 2));
    EXPECT_EQ(bitmap.getDeviceWidth(), 6);
    EXPECT_EQ(bitmap.getStride(), 24);
    EXPECT_EQ(pixelsOf(bitmap), std::vector<std::uint32_t>(24, 0u));
    // Zero and negative sides are refused, as are 8193 wide and 100000 high; each refusal leaves
    // the bitmap empty.
    for (const auto& [width, height] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {8193, 1}, {1, 100000}}) {
        EXPECT_FALSE(bitmap.create(width, height)) << width << " x " << height;
        EXPECT_TRUE(bitmap.isEmpty());
    }
    EXPECT_TRUE(toolkit.logged("CMoxBmp::Create() - Invalid size"));
}

TEST(Bitmap, LoadsModuleResourcesByNameWithoutRegardToCase)
{
    ToolkitFixture toolkit;
    sorrel::toolkit::Bitmap single;
    // Names match without regard to case: dots and Dots load the same resource, as do PLAIN and
    // plain.
    ASSERT_TRUE(single.loadPNG("dots"));
    ASSERT_EQ(single.getWidth(), 4);
    ASSERT_EQ(single.getHeight(), 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(single.getPixel(x, y), dotsPixel(x, y));
    }

    // At scale 2 the NAME@2X image is taken as it is.
    sorrel::toolkit::Bitmap doubled(2);
    // The @2X image is 8 × 6 device pixels, so getWidth stays 4 while getDeviceWidth is 8.
    ASSERT_TRUE(doubled.loadPNG("Dots"));
    EXPECT_EQ(doubled.getWidth(), 4);
    EXPECT_EQ(doubled.getDeviceWidth(), 8);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(doubled.row(y)[x], dots2xPixel(x, y));
    }

    // Without one, every pixel of NAME is doubled.
    sorrel::toolkit::Bitmap fallback(2);
    // PLAIN has no @2X image, so each of its 3 × 2 pixels fills a 2 × 2 square: device pixel (x,
    // y) is plainPixel(x/2, y/2).
    ASSERT_TRUE(fallback.loadPNG("PLAIN"));
    EXPECT_EQ(fallback.getHeight(), 2);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(fallback.row(y)[x], plainPixel(x / 2, y / 2));
    }

    // At 1.5 too, the size rounding up: 3 x 2 takes 5 x 3 device pixels, the last
    // column repeating the last pixel.
    sorrel::toolkit::Bitmap half(1.5);
    ASSERT_TRUE(half.loadPNG("plain"));
    ASSERT_EQ(half.getDeviceWidth(), 5);
    ASSERT_EQ(half.getDeviceHeight(), 3);
    // Maps device columns and rows to source pixels: 3 × 1.5 = 4.5 rounds up to 5 columns, and 2 ×
    // 1.5 gives 3 rows.
    const int columns[] = {0, 1, 1, 2, 2};
    const int rows[] = {0, 1, 1};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(half.row(y)[x], plainPixel(columns[x], rows[y])) << x << "," << y;
    }
}

TEST(Bitmap, RefusesMissingAndBrokenResources)
{
    ToolkitFixture toolkit;
    struct Case {
        const char* name;
        const char* logged;
    };
    // A null name is refused like a missing one, and the .bmp resource pal8 isn't found by the PNG
    // lookup.
    const Case cases[] = {
        {"missing", "CMoxBmp::LoadPNG() - Failed to find the resource."},
        {nullptr, "CMoxBmp::LoadPNG() - Failed to find the resource."},
        {"notpng", "CMoxBmp::LoadPNG() - The resource is not a PNG image."},
        {"truncated", "CMoxBmp::LoadPNGFromMemory() - "},
        {"pal8", "CMoxBmp::LoadPNG() - Failed to find the resource."}, // a .bmp is no PNG resource
    };
    // Both scales, since scale 2 looks for NAME@2X before falling back to NAME.
    for (const int scale : {1, 2}) {
        for (const Case& c : cases) {
            sorrel::toolkit::Bitmap bitmap(scale);
            toolkit.log.clear();
            EXPECT_FALSE(bitmap.loadPNG(c.name)) << (c.name ? c.name : "null");
            EXPECT_TRUE(bitmap.isEmpty());
            EXPECT_TRUE(toolkit.logged(c.logged)) << (c.name ? c.name : "null");
        }
    }
}

TEST(Bitmap, LoadsBitmapResources)
{
    ToolkitFixture toolkit;
    // Three encodings of the same 3 × 2 picture (palette, 24-bit and 32-bit ARGB) must all give
    // bitmapPixel, with names in any case.
    for (const char* name : {"PAL8", "rgb24", "Argb32"}) {
        sorrel::toolkit::Bitmap bitmap;
        ASSERT_TRUE(bitmap.loadBitmapResource(name)) << name;
        ASSERT_EQ(bitmap.getWidth(), 3);
        ASSERT_EQ(bitmap.getHeight(), 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(bitmap.getPixel(x, y), bitmapPixel(x, y)) << name;
        }
    }
    sorrel::toolkit::Bitmap bitmap;
    // CutBmp is refused as truncated, and dots, a PNG resource, is refused by the bitmap loader.
    EXPECT_FALSE(bitmap.loadBitmapResource("CutBmp"));
    EXPECT_TRUE(toolkit.logged("CMoxBmp::LoadBitmapResource() - Truncated bitmap."));
    EXPECT_FALSE(bitmap.loadBitmapResource("dots"));
}

TEST(Bitmap, LoadsPngFiles)
{
    ToolkitFixture toolkit;
    // A folder of this process, so cases running side by side don't collide.
    const std::filesystem::path folder = std::filesystem::path(sorrel::test::uniqueTempPath("bmp-files"));
    std::filesystem::create_directories(folder);
    const Bytes bytes = PngVariety().front().second;
    // The temporary ofstream is flushed and closed at the end of the statement, before the load
    // reads the file.
    std::ofstream(folder / "image.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    sorrel::toolkit::Bitmap bitmap;
    EXPECT_TRUE(bitmap.loadPNGFromFile((folder / "image.png").string().c_str()));
    EXPECT_EQ(bitmap.getWidth(), 2);
    // A folder and a missing file both fail and leave the bitmap empty, even though it held an
    // image just before.
    for (const std::filesystem::path& path : {folder, folder / "none.png"}) {
        EXPECT_FALSE(bitmap.loadPNGFromFile(path.string().c_str()));
        EXPECT_TRUE(bitmap.isEmpty());
    }
    // Only the shared prefix of the file loader's messages is checked.
    EXPECT_TRUE(toolkit.logged("CMoxBmp::LoadPNGFromFile() - "));
    std::filesystem::remove_all(folder);
}

// Every image compiled into the module decodes at both scales.
TEST(Bitmap, EveryModuleImageLoads)
{
    // NAME@2X resources are skipped as names of their own, because loading NAME at scale 2 reaches
    // them; 1.5 exercises the rounding-up resize.
    for (const sorrel::toolkit::Resource& resource : sorrel::toolkit::moduleImages().resources()) {
        const std::string name = resource.name;
        if (std::string(resource.type) != "PNG" || name.find('@') != std::string::npos)
            continue;
        for (const double scale : {1.0, 1.5, 2.0}) {
            sorrel::toolkit::Bitmap bitmap(scale);
            EXPECT_TRUE(bitmap.loadPNG(name.c_str())) << name << " at scale " << scale;
        }
    }
}

// Every picture of resources/images decodes to the same pixels with libpng (Linux) and
// stb_image (Windows): one checksum over all their pixels, which both must meet. When
// the pictures are drawn again, the message gives the new value.
TEST(Bitmap, ModulePicturesDecodeToTheRecordedPixels)
{
    // Recorded from the current pictures; it changes whenever any picture, or their order in the
    // module, changes.
    constexpr std::uint64_t kPixelChecksum = 0xEB9A6FB6DA93E9CEu;
    std::uint64_t hash = 0xCBF29CE484222325u; // FNV-1a
    // Feeds a word in four bytes, low byte first; each byte is xored in, then multiplied by the
    // FNV prime.
    const auto add = [&hash](std::uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (word >> shift) & 0xFFu;
            hash *= 0x100000001B3u;
        }
    };
    // Unlike the test above, this includes the @2X images, decoded at scale 1.
    for (const sorrel::toolkit::Resource& resource : sorrel::toolkit::moduleImages().resources()) {
        if (std::string(resource.type) != "PNG")
            continue;
        sorrel::toolkit::Bitmap bitmap;
        ASSERT_TRUE(bitmap.loadPNGFromMemory(resource.begin, resource.size())) << resource.name;
        // Sizes go in first, so the same pixels in another shape give a different hash.
        add(static_cast<std::uint32_t>(bitmap.getDeviceWidth()));
        add(static_cast<std::uint32_t>(bitmap.getDeviceHeight()));
        for (const std::uint32_t pixel : pixelsOf(bitmap))
            add(pixel);
    }
    // On a mismatch the message prints the new value in hex, ready to record.
    EXPECT_EQ(hash, kPixelChecksum) << "0x" << std::hex << std::uppercase << hash;
}

} // namespace
