/*
 * Paints the translucent test picture that the drawing benchmarks put on their quads, and makes
 * the GPU finish by reading a pixel back.
 */
#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace bench {

std::vector<uint8_t> discPixels()
{
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            uint8_t* p = &pixels[(size_t(y) * kSide + x) * 4];
            p[0] = uint8_t(255 - x);
            p[1] = uint8_t(80 + y);
            p[2] = 200;
            // Halfway out, d = 0.5 gives 255 * 0.75 = 191. From d = 1 on, the formula would go
            // below zero, so alpha is set to 0.
            p[3] = uint8_t(d >= 1 ? 0 : 255 * (1 - d * d));
        }
    return pixels;
}

void syncOnePixel(SDL_Renderer* renderer)
{
    SDL_Rect one{0, 0, 1, 1};
    uint32_t pixel = 0;
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

} // namespace bench
