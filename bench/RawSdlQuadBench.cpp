// What a frame of sprites costs at full phone size: 500 rotated translucent
// textured quads on a 1080 x 1920 offscreen frame. The raw SDL loop is the
// baseline; the same quads through Renderer::drawQuad show what our batching
// and coordinate conversion add (or save). Each frame ends by reading one
// pixel back, so the GPU work is really done before the clock stops.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace {

using bench::kHeight;
using bench::kSide;
using bench::kWidth;
using bench::syncOnePixel;
constexpr int kQuads = 500;
constexpr uint8_t kOpacity = 160;

// Centre in pixels with y down, starting angle in degrees, and the degrees added per frame.
struct Placement {
    float x, y, degrees, spin;
};

// The same scatter of quads for both loops.
std::vector<Placement> placements()
{
    std::vector<Placement> out;
    // The fixed seed gives both benchmarks, and each run, the same quads.
    uint32_t state = 12345;
    auto next = [&state] {
        // Unsigned arithmetic wraps at 32 bits, which this generator relies on.
        state = state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, so the result is at least 0 and
        // stays below 1.
        return float(state >> 8) / float(1u << 24);
    };
    // The braces evaluate left to right, so the four draws go to x, y, degrees and spin in that
    // order. Spin runs from -2 up to just under 2.
    for (int i = 0; i < kQuads; ++i)
        out.push_back({next() * kWidth, next() * kHeight, next() * 360.0f, next() * 4.0f - 2.0f});
    return out;
}



void BM_RawSdlQuads(benchmark::State& state)
{
    // SDL looks at these hints when it starts the video subsystem and creates the renderer, so
    // they have to be set before both.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    // Covers a failed window as well as a failed renderer, since without a window the renderer
    // stays null. The error text is passed on before the clean-up calls can change it.
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);

    std::vector<uint8_t> pixels = bench::discPixels();
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    // The last argument is the length of a row in bytes: 128 * 4 = 512.
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kSide * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Multiplies the alpha of each texel by 160/255, so even the opaque middle of the disc has to
    // be blended.
    SDL_SetTextureAlphaMod(texture, kOpacity);
    // Sprites are scaled, so both loops filter linearly.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    std::vector<Placement> quads = placements();

    int frame = 0;
    // The frame number turns the quads: one with a spin of 1.5 is 15 degrees further on at frame
    // 10. The corners therefore have to be worked out anew for each frame.
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 30, 30, 40, 255);
        SDL_RenderClear(renderer);
        for (const Placement& q : quads) {
            // SDL wants the top left corner, so half a side, 64 pixels, comes off the centre. The
            // null centre in the copy call makes it rotate about the middle of this rectangle.
            SDL_FRect where{q.x - kSide / 2.0f, q.y - kSide / 2.0f, float(kSide), float(kSide)};
            SDL_RenderCopyExF(renderer, texture, nullptr, &where, q.degrees + q.spin * frame, nullptr, SDL_FLIP_NONE);
        }
        // Read before presenting, because the back buffer's contents are not defined afterwards.
        syncOnePixel(renderer);
        SDL_RenderPresent(renderer);
        ++frame;
    }
    state.counters["quads/frame"] = kQuads;
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Hints hold for the whole process, so the driver choices are taken back for whatever
    // benchmark runs next.
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}
BENCHMARK(BM_RawSdlQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RendererDrawQuad(benchmark::State& state)
{
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createHeadless(kWidth, kHeight);
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    state.SetLabel(renderer->getBackendName());
    {
        // The inner scope drops the texture reference before the pool is emptied, and both happen
        // while the renderer still exists.
        std::vector<uint8_t> pixels = bench::discPixels();
        engine::Image image;
        image.initWithRawData(kSide, kSide, pixels.data());
        engine::RefPtr<engine::Texture> texture = engine::Texture::create(*renderer, image);
        std::vector<Placement> quads = placements();
        // Matches the corner order below: bottom left, bottom right, top right, top left. The
        // picture's rows start at the top, so the bottom corners take v = 1.
        const std::array<engine::Vec2, 4> uvs = {engine::Vec2{0, 1}, engine::Vec2{1, 1}, engine::Vec2{1, 0},
                                                 engine::Vec2{0, 0}};
        const engine::Color4B colour(255, 255, 255, kOpacity);
        const float half = kSide / 2.0f;
        const engine::Vec2 offsets[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};

        int frame = 0;
        for (auto _ : state) {
            renderer->beginFrame(engine::Color4B(30, 30, 40, 255));
            for (const Placement& q : quads) {
                // Clockwise on screen like SDL's angle, in y-up space.
                float radians = -(q.degrees + q.spin * frame) * float(M_PI) / 180.0f;
                // Turns SDL's y-down position into y-up: a quad at y = 0, the top edge, lands at
                // 1920.
                engine::Vec2 centre{q.x, float(kHeight) - q.y};
                std::array<engine::Vec2, 4> corners;
                for (int i = 0; i < 4; ++i)
                    corners[size_t(i)] = centre + offsets[i].rotated(radians);
                renderer->drawQuad(texture.get(), corners, uvs, colour);
            }
            // Sends quads still waiting in the renderer's batch to SDL; otherwise the pixel read
            // could not wait for them.
            renderer->flush();
            syncOnePixel(renderer->getSDLRenderer());
            renderer->endFrame();
            ++frame;
        }
        // Set beside the 500 quads, this shows how far batching merged them.
        state.counters["draw calls/frame"] = renderer->getFrameStats().drawCalls;
    }
    engine::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_RendererDrawQuad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
