// 500 sprites of a running scene drawn through the whole engine (scene
// graph walk, transforms, batching) against a raw SDL loop drawing the same
// quads on the same SDL renderer, in the same run. Both halves of an
// iteration end by reading one pixel back so the GPU work is done; the
// "ratio" counter is engine time / raw time.
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using bench::kHeight;
using bench::kSide;
using bench::kWidth;
using bench::syncOnePixel;
constexpr int kSprites = 500;
constexpr uint8_t kOpacity = 160;

using Clock = std::chrono::steady_clock;

// The caller gets a plain pointer, so it has to finish with the image before it empties the
// autorelease pool.
engine::Image* discImage()
{
    std::vector<uint8_t> pixels = bench::discPixels();
    return engine::Image::createWithRawData(kSide, kSide, pixels.data());
}


// Both halves share one renderer and run in turn within each iteration, so a change in the
// machine's speed during the run affects them alike.
void BM_SpriteSceneVsRawSdl(benchmark::State& state)
{
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createHeadless(kWidth, kHeight);
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    state.SetLabel(renderer->getBackendName());
    SDL_Renderer* sdl = renderer->getSDLRenderer();

    auto& director = engine::Director::getInstance();
    director.setOpenGLView(engine::GLView::createWithFrameSize("bench", {float(kWidth), float(kHeight)}));
    director.setRenderer(renderer.get());
    engine::Image* image = discImage();
    engine::RefPtr<engine::Texture> texture = engine::Texture::create(*renderer, *image);
    auto* scene = engine::Scene::create();
    director.runWithScene(scene);

    // Positions are kept as SDL counts them, with y down; the sprite's copy is flipped where it is
    // set.
    struct Quad {
        float x, y, degrees;
    };
    std::vector<Quad> quads;
    auto& random = engine::Random::getInstance();
    // The same seed gives the same quads in each run, which keeps the ratio comparable between
    // runs.
    random.seed(12345);
    for (int i = 0; i < kSprites; ++i) {
        Quad q{random.random01() * kWidth, random.random01() * kHeight, random.random01() * 360.0f};
        quads.push_back(q);
        auto* sprite = engine::Sprite::createWithTexture(texture.get());
        // The engine counts y upwards, so a quad 100 pixels below the top goes to 1920 - 100 =
        // 1820.
        sprite->setPosition(q.x, kHeight - q.y);
        sprite->setRotation(q.degrees);
        sprite->setOpacity(kOpacity);
        scene->addChild(sprite);
    }

    // A second texture with the same pixels, opacity and blending, so that the raw loop needs
    // nothing from the engine's texture.
    SDL_Texture* raw = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    SDL_UpdateTexture(raw, nullptr, image->getData(), kSide * 4);
    SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(raw, kOpacity);
    SDL_SetTextureScaleMode(raw, SDL_ScaleModeLinear);
    // Waits until here because the raw texture above still needed the image's pixels.
    engine::AutoreleasePool::getInstance().clear();

    double engineSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        // The benchmark's own timer sees only the whole iteration, so the halves are timed by
        // hand, with the middle reading ending one and starting the other.
        auto start = Clock::now();
        renderer->beginFrame(engine::Color4B(30, 30, 40, 255));
        director.drawScene();
        renderer->flush();
        syncOnePixel(sdl);
        renderer->endFrame();
        auto middle = Clock::now();

        // Null selects SDL's default target, so the raw half does not depend on the target the
        // engine half left set.
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_SetRenderDrawColor(sdl, 30, 30, 40, 255);
        SDL_RenderClear(sdl);
        for (const Quad& q : quads) {
            SDL_FRect where{q.x - kSide / 2.0f, q.y - kSide / 2.0f, float(kSide), float(kSide)};
            SDL_RenderCopyExF(sdl, raw, nullptr, &where, q.degrees, nullptr, SDL_FLIP_NONE);
        }
        // Without this the raw half could stop its clock with work still queued, and the ratio
        // would be unfair to the engine.
        syncOnePixel(sdl);
        SDL_RenderPresent(sdl);
        auto end = Clock::now();
        engineSeconds += std::chrono::duration<double>(middle - start).count();
        rawSeconds += std::chrono::duration<double>(end - middle).count();
    }
    const double iterations = double(state.iterations());
    // Turns the sum into milliseconds per frame: 2 seconds over 400 iterations give 5.
    state.counters["engine_ms"] = engineSeconds / iterations * 1000.0;
    state.counters["raw_sdl_ms"] = rawSeconds / iterations * 1000.0;
    // Compares the totals rather than averaging a ratio per frame, so one odd frame weighs little.
    // A value of 1.2 means the engine took 20 % longer.
    state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;

    // Both textures go first, then the scene with the director. The renderer was declared first,
    // so it is destroyed last, when the function returns.
    SDL_DestroyTexture(raw);
    texture.reset();
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
}

} // namespace

BENCHMARK(BM_SpriteSceneVsRawSdl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
