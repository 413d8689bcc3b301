/*
 * Decodes PNG and JPEG bytes into 8-bit RGBA rows, top row first, encodes them back to PNG, and
 * works out which part of a picture is opaque and which part shows. Loading goes through the
 * signature test in initWithImageData() to one of two decoders, and the pixels end in
 * adoptPixels(), which checks their count before the members change. decodeWithin() puts a check
 * of the header's size in front of that path. The opaque box and visible outline are computed on
 * first request and stored, so changes to the pixels call forgetFindings().
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

// Both decoders report errors by longjmp. Every function below that calls
// setjmp keeps only trivially destructible locals and allocates nothing, so
// the jump never skips a destructor; buffers live in the caller's frame.

namespace {

// --- PNG --------------------------------------------------------------

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

struct PngErrorText {
    char text[200];
};

// libpng requires that its error handler does not return. The message is copied into the caller's
// PngErrorText first, so it can still be logged after the jump lands in whichever function last
// called setjmp.
void pngError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<PngErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// libpng's warnings (odd colour profiles and such) do not stop decoding.
void pngWarning(png_structp, png_const_charp) {}

void pngReadBytes(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // offset never passes size, so the subtraction cannot wrap, whereas offset + length could.
    if (length > source->size - source->offset)
        png_error(png, "data ends early");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

void pngWriteBytes(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void pngFlush(png_structp) {}

// Reads the header and sets up every transform that turns the file's
// format into 8-bit RGBA.
bool pngReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height)
{
    // The jump target is valid only while the function that called setjmp is still running, so
    // each function that enters libpng through this pattern arms its own.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colourType = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colourType, nullptr, nullptr, nullptr);
    bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Example: a 16-bit grey picture without transparency is scaled to 8 bits, spread to RGB and
    // given an alpha of 255, so 2 bytes per pixel become 4.
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (hasTransparency)
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // The filler is for pictures with neither an alpha channel nor a tRNS chunk; where tRNS
    // exists, the transform above already makes the fourth channel.
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !hasTransparency)
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // Interlaced files need this so that png_read_image runs all their passes. It has to come
    // before png_read_update_info, which fixes the transforms and the resulting row size.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The caller allocates width * 4 bytes per row, so a longer row would be written past its end.
    // png_error jumps back to the setjmp above, which makes this an ordinary false return with a
    // message.
    if (png_get_rowbytes(png, info) != size_t(w) * 4)
        png_error(png, "unexpected row layout after conversion");
    *width = w;
    *height = h;
    return true;
}

bool pngReadRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // Writes straight into the caller's buffer: rows must hold one pointer per picture row, each
    // with room for width * 4 bytes.
    png_read_image(png, rows);
    return true;
}

bool pngWriteAll(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// Lives in the caller's frame, which the jump does not unwind, so the destructor runs on each
// return of the caller. It also copes with a half-finished setup, where png or info is still null.
struct PngReadHandles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReadHandles() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct PngWriteHandles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriteHandles() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

bool decodePng(const uint8_t* data, size_t size, int* outWidth, int* outHeight, std::vector<uint8_t>* outPixels)
{
    // error and source are declared before handles because libpng keeps pointers to both;
    // destruction runs in reverse, so the libpng structs go first.
    PngErrorText error{};
    PngSource source{data, size, 0};
    PngReadHandles handles;
    handles.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, pngError, pngWarning);
    if (handles.png)
        handles.info = png_create_info_struct(handles.png);
    if (!handles.png || !handles.info) {
        log("image: cannot set up the PNG decoder");
        return false;
    }
    png_set_read_fn(handles.png, &source, pngReadBytes);
    // Makes the header read fail on an overlong side. The check after it adds the limit on the
    // total number of pixels, before the buffer is allocated.
    png_set_user_limits(handles.png, Image::kMaxSide, Image::kMaxSide);

    png_uint_32 width = 0, height = 0;
    if (!pngReadHeader(handles.png, handles.info, &width, &height)) {
        log("image: bad PNG: %s", error.text);
        return false;
    }
    if (!Image::isAcceptableSize(width, height)) {
        log("image: PNG of %ux%u is too large", unsigned(width), unsigned(height));
        return false;
    }
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    std::vector<png_bytep> rows(height);
    // Rows lie back to back without padding: with a width of 3, row 2 starts at byte 2 * 3 * 4 =
    // 24.
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.data() + size_t(y) * width * 4;
    if (!pngReadRows(handles.png, rows.data())) {
        log("image: bad PNG: %s", error.text);
        return false;
    }
    *outWidth = int(width);
    *outHeight = int(height);
    *outPixels = std::move(pixels);
    return true;
}

// --- JPEG -------------------------------------------------------------

// libjpeg carries on past the end of the data with grey filler; a picture
// that is cut short is a failed download to us, so that warning (or a flood
// of others, which garbage produces) ends decoding like an error.
constexpr int kMaxJpegWarnings = 100;

// manager has to stay the first member: the callbacks get a pointer to it from libjpeg and cast
// that to the whole JpegError.
struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
    int warnings;
};

[[noreturn]] void jpegFail(j_common_ptr common)
{
    // The text is formatted before the jump, while the message code and its parameters are still
    // in the error manager.
    auto* error = reinterpret_cast<JpegError*>(common->err);
    (*common->err->format_message)(common, error->text);
    std::longjmp(error->jump, 1);
}

void jpegErrorExit(j_common_ptr common)
{
    jpegFail(common);
}

void jpegEmitMessage(j_common_ptr common, int level)
{
    if (level >= 0)
        return; // trace messages
    auto* error = reinterpret_cast<JpegError*>(common->err);
    // An early end of data fails at once. Other warnings are counted, and the 101st ends decoding.
    if (common->err->msg_code == JWRN_JPEG_EOF || ++error->warnings > kMaxJpegWarnings)
        jpegFail(common);
}

bool jpegReadHeader(jpeg_decompress_struct* info, JpegError* error, const uint8_t* data, size_t size)
{
    if (setjmp(error->jump))
        return false;
    // The jump is armed first because creating the decompressor can itself fail. The memory limit
    // below has to follow this call, which sets up info->mem.
    jpeg_create_decompress(info);
    // Bounds what progressive pictures may buffer (coefficients of the
    // whole frame); past it libjpeg fails for want of a backing store.
    info->mem->max_memory_to_use = 256L << 20;
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    // libjpeg can turn YCCK into CMYK but not either of them into RGB, so the ink values are taken
    // as they are and converted afterwards. Both choices give 4 bytes per pixel, so the buffer
    // size is the same.
    if (info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK)
        info->out_color_space = JCS_CMYK;
    else
        info->out_color_space = JCS_EXT_RGBA;
    return true;
}

bool jpegReadRows(jpeg_decompress_struct* info, JpegError* error, uint8_t* pixels, JDIMENSION width,
                  JDIMENSION height)
{
    if (setjmp(error->jump))
        return false;
    jpeg_start_decompress(info);
    // The buffer was sized from the header's width and height, so a different output size or
    // channel count must stop here. No libjpeg error is raised, so the text for the caller's log
    // line is written by hand.
    if (info->output_width != width || info->output_height != height || info->output_components != 4) {
        std::snprintf(error->text, sizeof error->text, "unexpected output layout");
        return false;
    }
    // jpeg_read_scanlines advances output_scanline itself, which is why the row address is
    // computed anew on each turn and the loop has no counter.
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = pixels + size_t(info->output_scanline) * width * 4;
        jpeg_read_scanlines(info, &row, 1);
    }
    return true;
}

// CMYK JPEGs (from print tools) come out as four ink values per pixel;
// Adobe's files store them inverted.
void cmykToRgba(uint8_t* pixels, size_t count, bool inverted)
{
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = pixels + i * 4;
        int c = p[0], m = p[1], y = p[2], k = p[3];
        // After this step 255 means no ink in both kinds of file, so a colour is its value scaled
        // by k. Example: plain c = 55, k = 127 become 200 and 128, and red is 200 * 128 / 255 =
        // 100; an inverted file holds 200 and 128 already.
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        p[0] = uint8_t(c * k / 255);
        p[1] = uint8_t(m * k / 255);
        p[2] = uint8_t(y * k / 255);
        p[3] = 255;
    }
}

// Zeroing info lets the destructor run even if jpeg_create_decompress was not reached:
// jpeg_destroy_decompress does nothing while info.mem is null.
struct JpegHandles {
    jpeg_decompress_struct info;
    JpegHandles() { std::memset(&info, 0, sizeof info); }
    ~JpegHandles() { jpeg_destroy_decompress(&info); }
};

bool decodeJpeg(const uint8_t* data, size_t size, int* outWidth, int* outHeight, std::vector<uint8_t>* outPixels)
{
    JpegError error;
    std::memset(&error, 0, sizeof error);
    JpegHandles handles;
    // jpeg_std_error fills in the whole table of callbacks, so the two replacements have to be set
    // after it. info.err must be in place before the decompressor is created, since errors there
    // already go through it.
    handles.info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.emit_message = jpegEmitMessage;

    if (!jpegReadHeader(&handles.info, &error, data, size)) {
        log("image: bad JPEG: %s", error.text);
        return false;
    }
    JDIMENSION width = handles.info.image_width, height = handles.info.image_height;
    if (!Image::isAcceptableSize(width, height)) {
        log("image: JPEG of %ux%u is too large", unsigned(width), unsigned(height));
        return false;
    }
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    if (!jpegReadRows(&handles.info, &error, pixels.data(), width, height)) {
        log("image: bad JPEG: %s", error.text);
        return false;
    }
    // The conversion is done in place, as ink values and RGBA both take 4 bytes per pixel.
    if (handles.info.out_color_space == JCS_CMYK)
        cmykToRgba(pixels.data(), size_t(width) * height, handles.info.saw_Adobe_marker);
    *outWidth = int(width);
    *outHeight = int(height);
    *outPixels = std::move(pixels);
    return true;
}

// One counter per thread, so it needs no lock and a thread sees just its own decodes.
thread_local uint64_t decodesOnThisThread = 0;

} // namespace

// --- Image ------------------------------------------------------------

Image* Image::create()
{
    return createAutoreleased<Image>();
}

Image* Image::createWithImageData(const uint8_t* data, size_t size)
{
    Image* image = create();
    return image && image->initWithImageData(data, size) ? image : nullptr;
}

Image* Image::createWithImageFile(const std::string& name)
{
    Image* image = create();
    return image && image->initWithImageFile(name) ? image : nullptr;
}

Image* Image::createWithRawData(int width, int height, const uint8_t* rgba)
{
    Image* image = create();
    return image && image->initWithRawData(width, height, rgba) ? image : nullptr;
}

bool Image::isAcceptableSize(int64_t width, int64_t height)
{
    // The sides are checked before they are multiplied, so the product is formed only from values
    // within kMaxSide. The 64-bit parameters also take the decoders' unsigned sizes without
    // turning them negative.
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

bool Image::initWithImageData(const uint8_t* data, size_t size)
{
    static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!data || size == 0) {
        log("image: no data to decode");
        return false;
    }
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    bool ok = false;
    // Counts attempts, not successes: data of an unknown format or a broken picture adds one too,
    // while empty data does not.
    ++decodesOnThisThread;
    // The length test comes first so that the comparison does not read past a short buffer.
    if (size >= sizeof pngSignature && std::memcmp(data, pngSignature, sizeof pngSignature) == 0) {
        ok = decodePng(data, size, &width, &height, &pixels);
    } else if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) {
        ok = decodeJpeg(data, size, &width, &height, &pixels);
    } else {
        log("image: unknown format (%zu bytes, neither PNG nor JPEG)", size);
        return false;
    }
    // The picture held before stays as it was when decoding fails, because the members are
    // replaced only inside adoptPixels().
    return ok && adoptPixels(width, height, std::move(pixels));
}

uint64_t Image::getDecodeCountOnThisThread()
{
    return decodesOnThisThread;
}

bool Image::peekSize(const uint8_t* d, size_t size, int& width, int& height)
{
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!d)
        return false;
    // The signature takes 8 bytes, the first chunk's length 4 and its name 4, so the width is at
    // byte 16 and the height at 20, which makes 24 bytes the least that will do.
    if (size >= 24 && std::memcmp(d, kPng, sizeof kPng) == 0) {
        if (!(d[12] == 'I' && d[13] == 'H' && d[14] == 'D' && d[15] == 'R'))
            return false;
        auto be32 = [&](size_t at) {
            // Most significant byte first: the bytes 00 00 01 40 give 320.
            return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) | d[at + 3];
        };
        const uint32_t w = be32(16), h = be32(20);
        // A value too big for int is held at the largest int instead of wrapping to a negative
        // one, so a caller's upper limit still catches it.
        width = w > 0x7fffffffu ? 0x7fffffff : int(w);
        height = h > 0x7fffffffu ? 0x7fffffff : int(h);
        return true;
    }
    if (size >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
        // Starts behind the two bytes of the start marker and walks from segment to segment until
        // one carries the size. The picture data is not decoded.
        size_t at = 2;
        while (at + 4 <= size) {
            if (d[at] != 0xFF)
                return false;
            const uint8_t marker = d[at + 1];
            if (marker == 0xFF) {
                ++at; // fill byte
                continue;
            }
            // These markers stand alone with no length field, so the two bytes after them belong
            // to the next marker.
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                at += 2;
                continue;
            }
            // The length counts its own two bytes but not the marker's. A segment at 2 with length
            // 16 therefore puts the next marker at 2 + 2 + 16 = 20; a value below 2 cannot be
            // right.
            const size_t length = (size_t(d[at + 2]) << 8) | d[at + 3];
            if (length < 2)
                return false;
            // Start-of-frame markers carry the size; C4, C8 and CC are not frames.
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                // Marker, length and sample depth take 2 + 2 + 1 bytes, so the height is at offset
                // 5 and the width at 7, which needs 9 bytes in all.
                if (at + 9 > size)
                    return false;
                height = (int(d[at + 5]) << 8) | d[at + 6];
                width = (int(d[at + 7]) << 8) | d[at + 8];
                return true;
            }
            at += 2 + length;
        }
    }
    return false;
}

// Returns null with a reason in error, or the image with error empty. The size in the header is
// judged before decoding, so a picture over maxSide is turned away without a pixel buffer being
// allocated for it.
RefPtr<Image> Image::decodeWithin(const uint8_t* data, size_t size, int maxSide, std::string& error)
{
    error.clear();
    if (!data || size == 0) {
        error = "picture is empty";
        return nullptr;
    }
    int width = 0, height = 0;
    if (!peekSize(data, size, width, height)) {
        error = "not a PNG or JPEG picture";
        return nullptr;
    }
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        error = "picture of " + std::to_string(width) + " x " + std::to_string(height) + " is over " +
                std::to_string(maxSide) + " x " + std::to_string(maxSide);
        return nullptr;
    }
    RefPtr<Image> image;
    // Declared outside the block because the captured text is needed after capture has gone.
    std::string complaint;
    {
        ThreadLogCapture capture;
        auto* made = new (std::nothrow) Image();
        if (made && made->initWithImageData(data, size))
            image = made;
        if (made)
            made->release(); // ours from new; image holds it if kept
        complaint = capture.text();
    }
    if (!image) {
        error = "picture could not be decoded" + (complaint.empty() ? std::string() : " (" + complaint + ")");
        return nullptr;
    }
    // The header may have said one thing and the data another.
    if (image->getWidth() > maxSide || image->getHeight() > maxSide) {
        error = "picture decoded to " + std::to_string(image->getWidth()) + " x " +
                std::to_string(image->getHeight()) + ", over the cap";
        return nullptr;
    }
    // Called for their side effect: both results are now stored, so later calls just return them
    // and do not scan the pixels or write to the image until its pixels change.
    image->getOpaqueBox();
    image->getVisibleOutline();
    return image;
}

bool Image::initWithImageFile(const std::string& name)
{
    std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(name);
    if (bytes.empty()) {
        log("image: nothing to decode in %s", name.c_str());
        return false;
    }
    if (!initWithImageData(bytes)) {
        log("image: cannot decode %s", name.c_str());
        return false;
    }
    return true;
}

// rgba must point to width * height * 4 bytes, which are copied; null gives a picture of
// transparent black.
bool Image::initWithRawData(int width, int height, const uint8_t* rgba)
{
    if (!isAcceptableSize(width, height)) {
        log("image: raw size %dx%d refused", width, height);
        return false;
    }
    size_t length = size_t(width) * size_t(height) * 4;
    std::vector<uint8_t> pixels = rgba ? std::vector<uint8_t>(rgba, rgba + length) : std::vector<uint8_t>(length, 0);
    return adoptPixels(width, height, std::move(pixels));
}

bool Image::adoptPixels(int width, int height, std::vector<uint8_t>&& rgba)
{
    // Guards the rule the rest of the class builds on: pixels_ holds exactly width * height * 4
    // bytes, so row and pixel addresses can be computed without further checks.
    if (!isAcceptableSize(width, height) || rgba.size() != size_t(width) * size_t(height) * 4) {
        log("image: %zu bytes do not make a %dx%d RGBA picture", rgba.size(), width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    // The stored box and outline describe the previous pixels.
    forgetFindings();
    return true;
}

// An empty result stands for failure, which is what saveToPNG() tests for.
std::vector<uint8_t> Image::encodePNG() const
{
    std::vector<uint8_t> out;
    if (isEmpty()) {
        log("image: cannot encode an empty image");
        return out;
    }
    PngErrorText error{};
    PngWriteHandles handles;
    handles.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, pngError, pngWarning);
    if (handles.png)
        handles.info = png_create_info_struct(handles.png);
    if (!handles.png || !handles.info) {
        log("image: cannot set up the PNG encoder");
        return out;
    }
    png_set_write_fn(handles.png, &out, pngWriteBytes, pngFlush);
    std::vector<png_bytep> rows(static_cast<size_t>(height_));
    // libpng's row type is not const although writing only reads the rows, hence the cast in a
    // const method.
    for (int y = 0; y < height_; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(pixels_.data() + size_t(y) * size_t(width_) * 4);
    if (!pngWriteAll(handles.png, handles.info, png_uint_32(width_), png_uint_32(height_), rows.data())) {
        log("image: PNG encoding failed: %s", error.text);
        // Chunks written before the error are already in out; without this the caller would take a
        // cut-off file for a good one.
        out.clear();
    }
    return out;
}

bool Image::saveToPNG(const std::string& path) const
{
    std::vector<uint8_t> bytes = encodePNG();
    if (bytes.empty())
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        log("image: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first in the expression so the file is closed even after a short write. Its
    // result counts too, since buffered bytes may fail to reach the disk only then.
    ok = (std::fclose(file) == 0) && ok;
    if (!ok)
        log("image: writing %s failed: %s", path.c_str(), std::strerror(errno));
    return ok;
}

void Image::flipVertically()
{
    forgetFindings();
    size_t stride = size_t(width_) * 4;
    std::vector<uint8_t> row(stride);
    // Swaps rows from the outside in; with 5 rows, 0 and 4 change places, then 1 and 3, and row 2
    // stays. An empty picture starts with bottom at -1 and does nothing.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels_.data() + size_t(top) * stride;
        uint8_t* b = pixels_.data() + size_t(bottom) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

Color4B Image::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {0, 0, 0, 0};
    const uint8_t* p = pixels_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, const Color4B& colour)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    // Comes after the range check, so a write outside the picture does not throw away valid
    // findings.
    forgetFindings();
    uint8_t* p = pixels_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

// --- Opaque box ----------------------------------------------------------

bool Image::isOpaque() const
{
    const PixelBox& box = getOpaqueBox();
    // A box over the whole picture comes out only when no pixel is see-through. The separate empty
    // test keeps a picture without pixels from counting as opaque.
    return !isEmpty() && box == PixelBox{0, 0, width_, height_};
}

const PixelBox& Image::getOpaqueBox() const
{
    if (opaqueBoxKnown_)
        return opaqueBox_;
    // Set before the work so that the early returns, including an empty box, are remembered as
    // well.
    opaqueBoxKnown_ = true;
    opaqueBox_ = {};
    if (isEmpty())
        return opaqueBox_;
    const uint8_t* data = pixels_.data();
    const size_t length = pixels_.size();
    size_t firstSeeThrough = length;
    // Looks at alpha bytes alone, at 3, 7, 11 and so on. A fully opaque picture is settled here
    // without the rectangle search.
    for (size_t i = 3; i < length; i += 4) {
        if (data[i] != 255) {
            firstSeeThrough = i;
            break;
        }
    }
    if (firstSeeThrough == length) {
        opaqueBox_ = {0, 0, width_, height_};
        return opaqueBox_;
    }
    // Big pictures are judged on blocks of 4 x 4 pixels (a block counts when
    // all its pixels are opaque), small ones pixel by pixel. Partial blocks
    // at the right and bottom edges never count.
    const int block = int64_t(width_) * height_ > 65536 ? 4 : 1;
    // Example: 256 x 256 is still judged by pixels, while 257 x 256 is over 65536 and gives 64 x
    // 64 blocks, leaving the last pixel column out.
    const int columns = width_ / block, rows = height_ / block;
    if (columns == 0 || rows == 0)
        return opaqueBox_;
    // The largest rectangle of opaque blocks: per row, how many opaque
    // blocks stand in each column down to it, then the largest rectangle
    // under that histogram with a stack.
    std::vector<int> heights(size_t(columns) + 1, 0);
    // Holds column numbers whose heights rise from bottom to top, each one the start of a
    // rectangle that may still grow to the right.
    std::vector<int> stack;
    stack.reserve(size_t(columns) + 1);
    std::vector<uint8_t> rowOpaque(static_cast<size_t>(columns));
    int64_t bestArea = 0;
    const size_t stride = size_t(width_) * 4;
    for (int row = 0; row < rows; ++row) {
        std::fill(rowOpaque.begin(), rowOpaque.end(), uint8_t(1));
        for (int line = 0; line < block; ++line) {
            const uint8_t* alpha = data + (size_t(row) * block + size_t(line)) * stride + 3;
            for (int column = 0; column < columns; ++column) {
                // One see-through pixel has already ruled the block out, so its other lines need
                // no look.
                if (!rowOpaque[size_t(column)])
                    continue;
                for (int k = 0; k < block; ++k)
                    if (alpha[(size_t(column) * block + size_t(k)) * 4] != 255) {
                        rowOpaque[size_t(column)] = 0;
                        break;
                    }
            }
        }
        for (int column = 0; column < columns; ++column)
            heights[size_t(column)] = rowOpaque[size_t(column)] ? heights[size_t(column)] + 1 : 0;
        // heights[columns] stays 0 and empties the stack at the row's end.
        stack.clear();
        for (int column = 0; column <= columns; ++column) {
            // A column lower than or equal to the top ends the top's rectangle, which reaches back
            // to just after the next entry on the stack. Example: heights 2, 3, 1 reach column 2,
            // where 3 gives 3 * 1 = 3 and then 2 gives 2 * 2 = 4, the best of that row.
            while (!stack.empty() && heights[size_t(stack.back())] >= heights[size_t(column)]) {
                int h = heights[size_t(stack.back())];
                stack.pop_back();
                int left = stack.empty() ? 0 : stack.back() + 1;
                int64_t area = int64_t(h) * (column - left);
                if (area > bestArea) {
                    bestArea = area;
                    // Blocks turn back into pixels, with the right and bottom edges exclusive.
                    // Example: h = 2, row = 4, left = 0, column = 2 and block = 4 give {0, 12, 8,
                    // 20}.
                    opaqueBox_ = {left * block, (row - h + 1) * block, column * block, (row + 1) * block};
                }
            }
            stack.push_back(column);
        }
    }
    return opaqueBox_;
}

// --- Visible outline -----------------------------------------------------

double PixelOutline::getArea() const
{
    if (isEmpty())
        return 0;
    // Sums the cross products of neighbouring corners, which is twice the area, negative for one
    // winding; the abs below makes the order of corners irrelevant. A 4 x 3 rectangle sums to 24
    // and gives 12.
    double twice = 0;
    for (int i = 0; i < count; ++i) {
        const Vec2& a = corners[size_t(i)];
        const Vec2& b = corners[size_t((i + 1) % count)];
        twice += double(a.x) * double(b.y) - double(b.x) * double(a.y);
    }
    return std::abs(twice) * 0.5;
}

bool PixelOutline::holds(double x, double y) const
{
    if (isEmpty())
        return false;
    // In a convex outline an inside point lies on the same side of each edge, whichever way the
    // corners run. The first edge that gives a clear side sets the sign and the others must agree.
    int sign = 0;
    for (int i = 0; i < count; ++i) {
        const Vec2& a = corners[size_t(i)];
        const Vec2& b = corners[size_t((i + 1) % count)];
        const double side = double(b.x - a.x) * (y - a.y) - double(b.y - a.y) * (x - a.x);
        // side is the distance from the edge's line times the edge's length, so points within a
        // thousandth of a pixel of the line count for neither side.
        if (std::abs(side) <= 1e-3 * std::hypot(double(b.x - a.x), double(b.y - a.y)))
            continue;
        const int s = side > 0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return true;
}

namespace {

struct Point {
    double x, y;
};

// Keeps the part of a convex polygon where x * dx + y * dy <= limit.
void clipConvex(std::vector<Point>& polygon, double dx, double dy, double limit, std::vector<Point>& scratch)
{
    scratch.clear();
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % n];
        // da and db are negative inside the limit and positive beyond it.
        const double da = a.x * dx + a.y * dy - limit, db = b.x * dx + b.y * dy - limit;
        if (da <= 0)
            scratch.push_back(a);
        // Adds the crossing point when the edge goes from one side to the other: da = -1 and db =
        // 3 give t = 0.25. A corner exactly on the line was kept above and adds no second point.
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
            const double t = da / (da - db);
            scratch.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        }
    }
    // The swap hands the old storage to scratch, so the next cut can reuse it.
    polygon.swap(scratch);
}

// An outline that leaves out less than this share of the picture is not
// worth its extra triangles.
constexpr double kLeastWorthCutting = 0.03;

} // namespace

const PixelOutline& Image::getVisibleOutline() const
{
    if (outlineKnown_)
        return outline_;
    outlineKnown_ = true;
    outline_ = {};
    if (isEmpty())
        return outline_;
    // Per row, the first and last pixel that shows: the outline is convex,
    // so the pixels between them never reach further in any direction.
    // The see-through pixels passed over on the way are all that lies
    // outside, so they say whether it is black there.
    constexpr int kDirections = PixelOutline::kMaxCorners;
    std::array<double, kDirections> dirX{}, dirY{}, furthest{};
    for (int k = 0; k < kDirections; ++k) {
        // Directions go evenly round the circle. The exact axis values below, at k = 0, 4, 8 and
        // 12, rely on kDirections being 16; std::cos alone would leave a tiny remainder instead of
        // 0.
        const double angle = 2.0 * 3.14159265358979323846 * k / kDirections;
        // The axes exactly, so the sides along them fall on whole pixels.
        dirX[size_t(k)] = k % 4 == 0 ? double(k == 0) - double(k == 8) : std::cos(angle);
        dirY[size_t(k)] = k % 4 == 0 ? double(k == 4) - double(k == 12) : std::sin(angle);
        furthest[size_t(k)] = -1e300;
    }
    // A pixel's square widened by the reach, seen from its centre.
    const double halfSide = 0.5 + double(kOutlineReach);
    const uint8_t* data = pixels_.data();
    const size_t stride = size_t(width_) * 4;
    bool black = true;
    bool any = false;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = data + size_t(y) * stride;
        int first = 0;
        while (first < width_ && row[size_t(first) * 4 + 3] == 0) {
            const uint8_t* p = row + size_t(first) * 4;
            black = black && (p[0] | p[1] | p[2]) == 0;
            ++first;
        }
        // A row with nothing to show does not widen the outline, but its pixels have already been
        // counted in the test for black.
        if (first == width_)
            continue;
        int last = width_ - 1;
        // Needs no lower bound: the pixel at first is visible, so the walk stops there at the
        // latest.
        while (row[size_t(last) * 4 + 3] == 0) {
            const uint8_t* p = row + size_t(last) * 4;
            black = black && (p[0] | p[1] | p[2]) == 0;
            --last;
        }
        any = true;
        const double cy = y + 0.5;
        for (int k = 0; k < kDirections; ++k) {
            const double dx = dirX[size_t(k)], dy = dirY[size_t(k)];
            // How far the row reaches in this direction: the further of the two end pixels'
            // centres, plus the extent of the widened square. For direction (1, 0) and last = 2
            // that is 2.5 + 0.5 + kOutlineReach.
            const double far = std::max((first + 0.5) * dx, (last + 0.5) * dx) + cy * dy +
                               halfSide * (std::abs(dx) + std::abs(dy));
            furthest[size_t(k)] = std::max(furthest[size_t(k)], far);
        }
    }
    if (!any)
        return outline_;
    // Starting from the picture's own rectangle keeps the outline inside it, even where the reach
    // goes over an edge. Each direction then cuts off what lies beyond its furthest value.
    std::vector<Point> polygon = {{0, 0}, {double(width_), 0}, {double(width_), double(height_)}, {0, double(height_)}};
    std::vector<Point> scratch;
    for (int k = 0; k < kDirections && polygon.size() >= 3; ++k)
        clipConvex(polygon, dirX[size_t(k)], dirY[size_t(k)], furthest[size_t(k)], scratch);
    // Corners that came out (nearly) the same, or on a straight line
    // through their neighbours, are one corner too many.
    std::vector<Point> corners;
    for (const Point& p : polygon)
        if (corners.empty() || std::abs(p.x - corners.back().x) + std::abs(p.y - corners.back().y) > 1e-6)
            corners.push_back(p);
    // The corners form a ring, so the last one is compared with the first as well, which the loop
    // above does not do.
    while (corners.size() > 1 && std::abs(corners.front().x - corners.back().x) +
                                         std::abs(corners.front().y - corners.back().y) <=
                                     1e-6)
        corners.pop_back();
    // turn is the cross product of the edges before and after corner i, near 0 on a straight line.
    // After an erase i stays, because the next corner has moved into its place.
    for (size_t i = 0; corners.size() >= 3 && i < corners.size();) {
        const Point& a = corners[(i + corners.size() - 1) % corners.size()];
        const Point& b = corners[i];
        const Point& c = corners[(i + 1) % corners.size()];
        const double turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (std::abs(turn) <= 1e-9)
            corners.erase(corners.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    // Too few corners enclose no area and too many would not fit the fixed array; either way the
    // stored outline stays empty.
    if (corners.size() < 3 || corners.size() > size_t(PixelOutline::kMaxCorners))
        return outline_;
    PixelOutline outline;
    for (const Point& p : corners)
        outline.corners[size_t(outline.count++)] = Vec2{float(p.x), float(p.y)};
    // True only if the see-through pixels passed on the way in from both sides had no colour;
    // those between the first and last visible pixel of a row are not looked at.
    outline.blackOutside = black;
    // For a 100 x 100 picture an outline of more than 9700 square pixels is dropped and the empty
    // one is kept.
    if (outline.getArea() > (1.0 - kLeastWorthCutting) * double(width_) * double(height_))
        return outline_;
    outline_ = outline;
    return outline_;
}

} // namespace engine
