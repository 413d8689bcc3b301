#pragma once
// Pieces the drawing benchmarks share, so that they draw exactly the same.
#include <SDL2/SDL_render.h>

#include <cstdint>
#include <vector>

namespace bench {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
// Side of the soft disc every quad shows.
constexpr int kSide = 128;

// A soft disc: opaque in the middle, fading out to the edge, RGBA rows.
std::vector<uint8_t> discPixels();

// Reads one pixel back, so the GPU has really finished the frame.
void syncOnePixel(SDL_Renderer* renderer);

} // namespace bench
