#pragma once
// Writes small PNG and JPEG files in any of their formats, so the decoder
// is tested against what libpng and libjpeg themselves produce rather than
// against our own encoder.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rendertest {

struct PngLayout {
    int width = 0;
    int height = 0;
    int colourType = 0; // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    // Channel values in the file's own units, pixel by pixel, top row first.
    std::vector<int> samples;
    // For palette images: RGB triples, and alpha of the first entries.
    std::vector<uint8_t> palette;
    std::vector<uint8_t> paletteAlpha;
    // For grey (1 value) or RGB (3 values) images: the transparent colour.
    std::vector<int> transparentColour;
};

std::vector<uint8_t> encodePng(const PngLayout& layout);

// components 1 (grey), 3 (RGB) or 4 (CMYK, stored the Adobe way).
std::vector<uint8_t> encodeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                                int quality = 95);

// Rewrites width and height in a PNG's header chunk, CRC included.
void patchPngSize(std::vector<uint8_t>& png, uint32_t width, uint32_t height);
// Rewrites width and height in a baseline JPEG's frame header.
void patchJpegSize(std::vector<uint8_t>& jpeg, uint16_t width, uint16_t height);


} // namespace rendertest
