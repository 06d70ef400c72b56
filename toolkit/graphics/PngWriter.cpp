/*
 * Writes a Bitmap's device rows to a PNG file through libpng. writeFile builds a table of pointers
 * straight into the bitmap's rows, opens the file and creates the libpng structures, then hands
 * them to writeRows. writeRows alone holds the setjmp target that onError's png_longjmp returns
 * to. The structures are destroyed and the file closed in writeFile whatever writeRows reports.
 */
#include "toolkit/graphics/PngWriter.h"

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/platform/Log.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace sorrel::toolkit {

namespace {

// libpng must not get control back from a fatal error handler, so after logging it jumps to the
// setjmp in writeRows.
void onError(png_structp png, png_const_charp message)
{
    logMessage("CMoxPngWriter::WriteFile() - %s", message);
    png_longjmp(png, 1);
}

// Warnings are dropped without a log line.
void onWarning(png_structp, png_const_charp) {}

// Kept apart from any C++ object with a destructor: libpng leaves by longjmp.
bool writeRows(png_structp png, png_infop info, std::FILE* file, int width, int height, png_bytepp rows)
{
    // Nonzero only when onError jumps back here; writeFile still destroys the structures and
    // closes the file.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The rows hold bytes B, G, R, A, so blue and red must be swapped as they go out to match the
    // RGBA declared in IHDR.
    png_set_bgr(png);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool PngWriter::writeFile(const char* path, const Bitmap& bitmap)
{
    if (path == nullptr || bitmap.isEmpty())
        return false;
    std::vector<png_bytep> rows(static_cast<std::size_t>(bitmap.getDeviceHeight()));
    for (int y = 0; y < bitmap.getDeviceHeight(); ++y)
        rows[static_cast<std::size_t>(y)] = reinterpret_cast<png_bytep>(const_cast<std::uint32_t*>(bitmap.row(y)));
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        logMessage("CMoxPngWriter::WriteFile() - Failed to open %s.", path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // writeRows runs only when both structures were created; the destroy call below handles a null
    // info.
    const bool written = info != nullptr && writeRows(png, info, file, bitmap.getDeviceWidth(),
                                                      bitmap.getDeviceHeight(), rows.data());
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    // fclose runs even after a failed write, and its own failure also makes the result false.
    return std::fclose(file) == 0 && written;
}

} // namespace sorrel::toolkit
