/*
 * Encodes raw samples into PNG and JPEG bytes in memory through libpng and libjpeg, and rewrites
 * the size fields of finished files. encodePng sets header, palette and transparency, packs the
 * samples with packRows and lets libpng hand its output to pngAppend; encodeJpeg feeds scanlines
 * to libjpeg and copies its buffer. The patch functions leave the image data alone, so a patched
 * file announces a size that its data do not have.
 */
#include "tests/engine/render/EncodeHelpers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace rendertest {

namespace {

// A test image that libpng refuses to write is a broken test.
[[noreturn]] void pngAbort(png_structp, png_const_charp message)
{
    // libpng does not allow an error handler to return, so the process ends here.
    std::fprintf(stderr, "test PNG encoding failed: %s\n", message);
    std::abort();
}

void pngAppend(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

int channelsOf(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1; // grey, palette
    }
}

// Packs samples into PNG rows: sub-byte depths fill bytes from the high bit,
// 16-bit values are big-endian.
std::vector<std::vector<uint8_t>> packRows(const PngLayout& layout)
{
    int perRow = layout.width * channelsOf(layout.colourType);
    // Rounded up to whole bytes for each row: three 2-bit samples are 6 bits and take one byte.
    size_t rowBytes = (size_t(perRow) * layout.bitDepth + 7) / 8;
    std::vector<std::vector<uint8_t>> rows(size_t(layout.height), std::vector<uint8_t>(rowBytes, 0));
    for (int y = 0; y < layout.height; ++y) {
        for (int i = 0; i < perRow; ++i) {
            // at() throws when the layout holds fewer samples than its size and channels call for.
            unsigned v = unsigned(layout.samples.at(size_t(y * perRow + i)));
            auto& row = rows[size_t(y)];
            if (layout.bitDepth == 16) {
                row[size_t(i) * 2] = uint8_t(v >> 8);
                row[size_t(i) * 2 + 1] = uint8_t(v);
            } else if (layout.bitDepth == 8) {
                row[size_t(i)] = uint8_t(v);
            } else {
                size_t bit = size_t(i) * layout.bitDepth;
                // Second sample of a 2-bit row: bit is 2, the shift is 8 - 2 - 2 = 4, so a 3
                // becomes 0x30. Bits above the depth are not masked off, so samples must fit it.
                row[bit / 8] |= uint8_t(v << (8 - layout.bitDepth - bit % 8));
            }
        }
    }
    return rows;
}

uint32_t crc32(const uint8_t* data, size_t length)
{
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

} // namespace

std::vector<uint8_t> encodePng(const PngLayout& layout)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngAbort, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, pngAppend, nullptr);
    png_set_IHDR(png, info, png_uint_32(layout.width), png_uint_32(layout.height), layout.bitDepth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (size_t i = 0; i + 2 < layout.palette.size(); i += 3)
        palette.push_back({layout.palette[i], layout.palette[i + 1], layout.palette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!layout.paletteAlpha.empty())
        png_set_tRNS(png, info, layout.paletteAlpha.data(), int(layout.paletteAlpha.size()), nullptr);
    if (!layout.transparentColour.empty()) {
        png_color_16 colour{};
        if (layout.transparentColour.size() == 1) {
            colour.gray = png_uint_16(layout.transparentColour[0]);
        } else {
            colour.red = png_uint_16(layout.transparentColour[0]);
            colour.green = png_uint_16(layout.transparentColour[1]);
            colour.blue = png_uint_16(layout.transparentColour[2]);
        }
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    auto rows = packRows(layout);
    std::vector<png_bytep> pointers;
    // The pointers lead into rows, which must stay in place until the image is written.
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> encodeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                                int quality)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // Picks its settings from the input colour space, so that must be set before; the quality
    // comes after, because the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPROW>(samples.data() + size_t(info.next_scanline) * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Only after finishing do buffer and size describe the whole file. libjpeg allocated the
    // memory and leaves it to the caller to free.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

void patchPngSize(std::vector<uint8_t>& png, uint32_t width, uint32_t height)
{
    // Signature (8), then IHDR: length (4), type (4), data (13), CRC (4).
    putBigEndian32(&png[16], width);
    putBigEndian32(&png[20], height);
    // Comes last, since the CRC covers the new sizes: 4 bytes of type and 13 of data, 17 from
    // offset 12.
    putBigEndian32(&png[29], crc32(&png[12], 17));
}

void patchJpegSize(std::vector<uint8_t>& jpeg, uint16_t width, uint16_t height)
{
    // Looks for the first FFC0 byte pair after the start marker instead of walking the segments.
    // The bound keeps the last write, at i + 8, inside the file.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            // FFC0, length (2), precision (1), height (2), width (2)
            jpeg[i + 5] = uint8_t(height >> 8);
            jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8);
            jpeg[i + 8] = uint8_t(width);
            return;
        }
    }
    throw std::runtime_error("no baseline frame header in test JPEG");
}

} // namespace rendertest
