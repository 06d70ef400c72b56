/*
 * Decodes a PNG held in memory with libpng in two calls. readHeader checks the signature, sets up
 * a Session whose read callback serves the caller's bytes, chooses transforms that give four bytes
 * per pixel and applies the size limits. readImage then decodes into rows the caller owns, reading
 * the same bytes, so they must outlive both calls. libpng errors leave by longjmp to setjmp in two
 * small functions, and the error text is formatted into the Session, where Error() points.
 */
#include "toolkit/graphics/PngReader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace sorrel::toolkit {

// error_ points into message, so the text lasts until the Session is replaced or the reader is
// destroyed.
struct PngReader::Session {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const unsigned char* next = nullptr;
    std::size_t left = 0;
    char warning[120] = {};
    char message[256] = {};
};

namespace {

using Session = PngReader::Session;

// This caps, at 8 MiB, the memory libpng may allocate for a single chunk.
constexpr std::size_t kMaxChunkBytes = std::size_t{8} << 20;

void readFromMemory(png_structp png, png_bytep out, png_size_t bytes)
{
    auto* session = static_cast<Session*>(png_get_io_ptr(png));
    // png_error does not return: it reaches onError, which longjmps, so a truncated file is never
    // read past its end.
    if (bytes > session->left)
        png_error(png, "Unexpected end of data");
    std::memcpy(out, session->next, bytes);
    session->next += bytes;
    session->left -= bytes;
}

// libpng often states the cause in a warning before a general error.
[[noreturn]] void onError(png_structp png, png_const_charp message)
{
    auto* session = static_cast<Session*>(png_get_error_ptr(png));
    // The error is joined with the latest warning as "error (warning)"; snprintf truncates both to
    // their buffers.
    if (session->warning[0] != '\0')
        std::snprintf(session->message, sizeof session->message, "%s (%s)", message, session->warning);
    else
        std::snprintf(session->message, sizeof session->message, "%s", message);
    // This returns to the setjmp in readInfo or readRows, making that function return false.
    png_longjmp(png, 1);
}

void onWarning(png_structp png, png_const_charp message)
{
    auto* session = static_cast<Session*>(png_get_error_ptr(png));
    std::snprintf(session->warning, sizeof session->warning, "%s", message);
}

// Kept apart from any C++ object with a destructor: libpng leaves by longjmp.
bool readInfo(Session& session)
{
    if (setjmp(png_jmpbuf(session.png)))
        return false;
    png_read_info(session.png, session.info);
    const int colorType = png_get_color_type(session.png, session.info);
    const int bitDepth = png_get_bit_depth(session.png, session.info);
    const bool transparency = png_get_valid(session.png, session.info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(session.png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(session.png);
    if (transparency)
        png_set_tRNS_to_alpha(session.png);
    if (bitDepth == 16)
        png_set_strip_16(session.png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(session.png);
    // The filler is added only when there is neither an alpha channel nor tRNS, since tRNS already
    // becomes alpha.
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparency)
        png_set_filler(session.png, 0xFF, PNG_FILLER_AFTER);
    // BGR order stores B, G, R, A bytes, which read as 0xAARRGGBB words on a little-endian
    // machine.
    png_set_bgr(session.png);
    png_set_interlace_handling(session.png);
    // This applies the transforms to info, so the rowbytes checked in readHeader describe the
    // output layout.
    png_read_update_info(session.png, session.info);
    return true;
}

bool readRows(Session& session, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(session.png)))
        return false;
    png_read_image(session.png, rows);
    png_read_end(session.png, nullptr);
    return true;
}

} // namespace

PngReader::PngReader() = default;

PngReader::~PngReader()
{
    if (session_ && session_->png != nullptr)
        png_destroy_read_struct(&session_->png, session_->info != nullptr ? &session_->info : nullptr, nullptr);
}

bool PngReader::readHeader(const void* bytes, std::size_t size)
{
    // The size is zeroed first, so after a failed header readImage refuses to run.
    width_ = height_ = 0;
    if (bytes == nullptr || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(bytes), 0, 8) != 0) {
        error_ = "Not PNG data.";
        return false;
    }
    // nothrow turns an allocation failure into an error message rather than an exception.
    session_.reset(new (std::nothrow) Session);
    if (!session_) {
        error_ = "Out of memory.";
        return false;
    }
    Session& session = *session_;
    session.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, onError, onWarning);
    session.info = session.png != nullptr ? png_create_info_struct(session.png) : nullptr;
    if (session.info == nullptr) {
        error_ = "Failed to create the PNG reader.";
        return false;
    }
    session.next = static_cast<const unsigned char*>(bytes);
    session.left = size;
    png_set_read_fn(session.png, &session, readFromMemory);
    // libpng refuses a width or height over kMaxDimension while reading the header.
    png_set_user_limits(session.png, kMaxDimension, kMaxDimension);
    png_set_chunk_malloc_max(session.png, kMaxChunkBytes);
    if (!readInfo(session)) {
        error_ = session.message;
        return false;
    }
    const png_uint_32 width = png_get_image_width(session.png, session.info);
    const png_uint_32 height = png_get_image_height(session.png, session.info);
    // The 64-bit product cannot overflow. A 4096 x 4096 image equals kMaxPixels and passes, while
    // 4097 x 4096 is refused, although both of its sides are under kMaxDimension.
    if (std::uint64_t{width} * height > kMaxPixels) {
        error_ = "Image too large.";
        return false;
    }
    // After the transforms every accepted format has 4 bytes per pixel; any other layout is
    // refused before readImage writes into 32-bit rows.
    if (png_get_rowbytes(session.png, session.info) != std::size_t{width} * 4) {
        error_ = "Unsupported pixel layout.";
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool PngReader::readImage(std::uint32_t* firstRow, std::size_t stridePixels)
{
    if (!session_ || width_ == 0 || firstRow == nullptr) {
        error_ = "No image to read.";
        return false;
    }
    // The vector is built outside readRows because a longjmp there would skip its destructor.
    std::vector<png_bytep> rows;
    try {
        rows.resize(height_);
    } catch (const std::bad_alloc&) {
        error_ = "Out of memory.";
        return false;
    }
    for (std::uint32_t y = 0; y < height_; ++y)
        rows[y] = reinterpret_cast<png_bytep>(firstRow + y * stridePixels);
    if (!readRows(*session_, rows.data())) {
        error_ = session_->message;
        return false;
    }
    return true;
}

} // namespace sorrel::toolkit
