// A bite out of the served noodles on a phone-sized picture (1080 x 1920):
// the pixels under the bite made see-through in place and the bitten
// rectangle sent to the sprite's texture, as KeloEatManager does on every
// tap. Beside it, for comparison, the same bite followed by a new texture
// of the whole picture. Each iteration ends by reading one pixel back
// from the renderer, so the upload has really happened.
#include <memory>
#include <vector>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "steps/dessert/KeloEatManager.h"

namespace {

using bench::kHeight;
using bench::kWidth;

struct Table {
    std::unique_ptr<engine::Renderer> renderer;
    engine::RefPtr<engine::Image> image;
    engine::RefPtr<engine::Sprite> sprite;

    bool open()
    {
        renderer = engine::Renderer::createHeadless(kWidth, kHeight);
        if (!renderer)
            return false;
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4, 255);
        image = engine::Image::createWithRawData(kWidth, kHeight, pixels.data());
        engine::Texture* texture = engine::Texture::create(*renderer, *image);
        if (!texture)
            return false;
        sprite = engine::Sprite::createWithTexture(texture);
        KeloEatManager::getInstance()->setImage(image.get());
        KeloEatManager::getInstance()->setSprite(sprite.get());
        return true;
    }

    ~Table()
    {
        KeloEatManager::destroyInstance();
        sprite.reset();
        image.reset();
        engine::AutoreleasePool::getInstance().clear();
    }
};

// Places spread over the picture, in picture pixels (y up), and the shapes
// in turn, so no two bites in a row hit the same rows.
float placeX(int64_t i)
{
    return static_cast<float>((i * 389) % kWidth);
}
float placeY(int64_t i)
{
    return static_cast<float>((i * 1013) % kHeight);
}

void BM_BiteUploadsTheBittenRectangle(benchmark::State& state)
{
    Table table;
    if (!table.open()) {
        state.SkipWithError("no headless renderer");
        return;
    }
    int64_t i = 0;
    for (auto _ : state) {
        BiteRegion region =
            KeloEatManager::getInstance()->bite(placeX(i), placeY(i), 30, static_cast<BITE_SHAPE>(i % 4));
        benchmark::DoNotOptimize(region);
        bench::syncOnePixel(table.renderer->getSDLRenderer());
        ++i;
    }
    state.SetLabel("1080x1920 picture, radius 30");
}
BENCHMARK(BM_BiteUploadsTheBittenRectangle)->Unit(benchmark::kMillisecond);

void BM_BiteThenNewTextureOfTheWholePicture(benchmark::State& state)
{
    Table table;
    if (!table.open()) {
        state.SkipWithError("no headless renderer");
        return;
    }
    int64_t i = 0;
    for (auto _ : state) {
        BiteRegion region =
            KeloEatManager::bitePicture(*table.image, placeX(i), placeY(i), 30, static_cast<BITE_SHAPE>(i % 4));
        benchmark::DoNotOptimize(region);
        engine::Texture* texture = engine::Texture::create(*table.renderer, *table.image);
        table.sprite->setTexture(texture);
        bench::syncOnePixel(table.renderer->getSDLRenderer());
        engine::AutoreleasePool::getInstance().clear();
        ++i;
    }
    state.SetLabel("1080x1920 picture, radius 30");
}
BENCHMARK(BM_BiteThenNewTextureOfTheWholePicture)->Unit(benchmark::kMillisecond);

} // namespace
