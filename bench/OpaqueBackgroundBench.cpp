// A scene's background is an opaque picture stretched over the window. At
// full opacity the renderer copies it (no read of what lies under it); one
// step short of full opacity it must blend. Two backgrounds a frame, as a
// scene under a dialog or the loading curtain's picture over a scene.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace {

using bench::kHeight;
using bench::kWidth;

// The size the game's backgrounds are drawn at before scaling.
constexpr int kPictureWidth = 680;
constexpr int kPictureHeight = 1024;

void drawBackgrounds(benchmark::State& state, uint8_t opacity)
{
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createHeadless(kWidth, kHeight);
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    state.SetLabel(renderer->getBackendName());
    {
        std::vector<uint8_t> pixels(size_t(kPictureWidth) * kPictureHeight * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = uint8_t(i / 4 % 251);
            pixels[i + 1] = uint8_t(i / 4 / kPictureWidth % 241);
            pixels[i + 2] = 90;
            pixels[i + 3] = 255;
        }
        engine::Image image;
        image.initWithRawData(kPictureWidth, kPictureHeight, pixels.data());
        engine::RefPtr<engine::Texture> texture = engine::Texture::create(*renderer, image);
        const std::array<engine::Vec2, 4> corners = {engine::Vec2{0, 0}, engine::Vec2{float(kWidth), 0},
                                                     engine::Vec2{float(kWidth), float(kHeight)},
                                                     engine::Vec2{0, float(kHeight)}};
        const std::array<engine::Vec2, 4> uvs = {engine::Vec2{0, 1}, engine::Vec2{1, 1}, engine::Vec2{1, 0},
                                                 engine::Vec2{0, 0}};
        const engine::Color4B colour(255, 255, 255, opacity);
        for (auto _ : state) {
            renderer->beginFrame(engine::Color4B(30, 30, 40, 255));
            for (int i = 0; i < 2; ++i) {
                renderer->drawQuad(texture.get(), corners, uvs, colour);
                // Each its own draw, as two nodes are.
                renderer->flush();
            }
            bench::syncOnePixel(renderer->getSDLRenderer());
            renderer->endFrame();
        }
    }
    engine::AutoreleasePool::getInstance().clear();
}

void BM_OpaqueBackgroundsCopied(benchmark::State& state)
{
    drawBackgrounds(state, 255);
}
BENCHMARK(BM_OpaqueBackgroundsCopied)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpaqueBackgroundsBlended(benchmark::State& state)
{
    drawBackgrounds(state, 254);
}
BENCHMARK(BM_OpaqueBackgroundsBlended)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
