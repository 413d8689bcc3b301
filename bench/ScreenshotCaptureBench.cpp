// The screenshot of a 1080 x 1920 window, in its three parts: drawing the
// scene's layers into the window-sized capture texture (what the save button
// does while the panel opens), reading the picture back, and writing it as
// a PNG (what a save does during the next frame). The scene stands in for a
// cooking step: an opaque full-window background, 40 translucent pictures on
// it and a dialog's worth of overlay.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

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
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using bench::kHeight;
using bench::kSide;
using bench::kWidth;

// Each part includes the work of the one before it, so the cost of the read-back or of the PNG is
// the difference between two runs.
enum class Part { Draw, DrawAndReadBack, DrawReadBackAndWrite };

// Holds the scene and what it draws with. The layers are plain pointers kept alive by the running
// scene, so they are valid only until the director is destroyed. The director and the textures use
// the renderer, so it has to outlive them.
struct CaptureScene {
    std::unique_ptr<engine::Renderer> renderer;
    engine::RefPtr<engine::Texture> disc;
    engine::RefPtr<engine::Texture> backdrop;
    std::vector<engine::Node*> layers;
    engine::RefPtr<engine::RenderTexture> capture;

    // Returns false without a renderer or a capture texture. The destructor tidies up in either
    // case, so a caller can simply leave.
    bool build()
    {
        renderer = engine::Renderer::createHeadless(kWidth, kHeight);
        if (!renderer)
            return false;
        auto& director = engine::Director::getInstance();
        director.setOpenGLView(engine::GLView::createWithFrameSize("bench", {float(kWidth), float(kHeight)}));
        director.setRenderer(renderer.get());
        std::vector<uint8_t> pixels = bench::discPixels();
        disc = engine::Texture::create(*renderer, *engine::Image::createWithRawData(kSide, kSide, pixels.data()));
        std::vector<uint8_t> wall(size_t(kWidth) * kHeight * 4);
        for (size_t i = 0; i < wall.size(); i += 4) {
            // Four bytes a pixel and kWidth pixels a row. Row 45, for example, gets red 200 + 5 =
            // 205 and green 170 + 15 = 185, giving faint horizontal bands.
            const size_t row = i / 4 / kWidth;
            wall[i] = uint8_t(200 + row % 40);
            wall[i + 1] = uint8_t(170 + row % 30);
            wall[i + 2] = 120;
            wall[i + 3] = 255;
        }
        backdrop = engine::Texture::create(*renderer, *engine::Image::createWithRawData(kWidth, kHeight, wall.data()));
        auto* scene = engine::Scene::create();
        director.runWithScene(scene);
        // Filled below as background, pictures and overlay, and drawn in this order by draw().
        for (int i = 0; i < 3; ++i) {
            engine::Node* layer = engine::Node::create();
            scene->addChild(layer);
            layers.push_back(layer);
        }
        auto* background = engine::Sprite::createWithTexture(backdrop.get());
        background->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        layers[0]->addChild(background);
        auto& random = engine::Random::getInstance();
        // A fixed seed places the pictures alike in each of the three parts, so their times can be
        // compared.
        random.seed(4242);
        for (int i = 0; i < 40; ++i) {
            auto* sprite = engine::Sprite::createWithTexture(disc.get());
            sprite->setPosition(random.random01() * kWidth, random.random01() * kHeight);
            sprite->setRotation(random.random01() * 360.0f);
            // Scales run from 1 to 3, so the 128-pixel discs are drawn 128 to 384 pixels wide.
            sprite->setScale(1.0f + random.random01() * 2.0f);
            sprite->setOpacity(200);
            layers[1]->addChild(sprite);
        }
        for (int i = 0; i < 4; ++i) {
            auto* sprite = engine::Sprite::createWithTexture(disc.get());
            // The offsets are -300, -100, 100 and 300, which puts the four at x = 240, 440, 640
            // and 840. At 320 pixels wide, neighbours overlap by 120.
            sprite->setPosition(kWidth / 2.0f + (i - 1.5f) * 200, kHeight / 2.0f);
            sprite->setScale(2.5f);
            layers[2]->addChild(sprite);
        }
        capture = engine::RenderTexture::create(kWidth, kHeight);
        // Emptied only once the scene, the layers or a RefPtr hold what was created above, and
        // before any timing starts.
        engine::AutoreleasePool::getInstance().clear();
        return capture != nullptr;
    }

    void draw()
    {
        capture->beginWithClear(0, 0, 0, 1);
        for (engine::Node* layer : layers)
            capture->visit(layer);
        // One pixel read inside the target, so the GPU has really drawn it.
        renderer->flush();
        bench::syncOnePixel(renderer->getSDLRenderer());
        capture->end();
    }

    // The body runs before the members are destroyed, so the textures, the scene and the pooled
    // objects all go while the renderer is still there.
    ~CaptureScene()
    {
        capture.reset();
        disc.reset();
        backdrop.reset();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
    }
};

void BM_ScreenshotCapture(benchmark::State& state)
{
    const auto part = static_cast<Part>(state.range(0));
    CaptureScene scene;
    if (!scene.build()) {
        state.SkipWithError("no renderer or capture texture");
        return;
    }
    state.SetLabel(scene.renderer->getBackendName());
    // The process id keeps two runs at the same time from writing to the same file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("pf-capture-bench-" + std::to_string(getpid()) + ".png")).string();
    for (auto _ : state) {
        scene.draw();
        if (part == Part::Draw)
            continue;
        engine::RefPtr<engine::Image> picture(scene.capture->newImage(true));
        if (!picture) {
            state.SkipWithError("no read-back");
            break;
        }
        // The part is tested first, so the read-back run never touches the disk.
        if (part == Part::DrawReadBackAndWrite && !picture->saveToPNG(file)) {
            state.SkipWithError("could not write the PNG");
            break;
        }
        // A picture of the window takes 1080 * 1920 * 4 bytes, about 8 MB, so anything left in the
        // pool must not pile up over the iterations.
        engine::AutoreleasePool::getInstance().clear();
    }
    std::error_code ignored;
    // The error code form does not throw, and a file that was never written, as in the first two
    // parts, is no error.
    std::filesystem::remove(file, ignored);
}

} // namespace

// Registers three runs, one for each part, with the enum value passed as the argument and at least
// two seconds of measuring for each.
BENCHMARK(BM_ScreenshotCapture)
    ->ArgName("part")
    ->Arg(static_cast<int>(Part::Draw))
    ->Arg(static_cast<int>(Part::DrawAndReadBack))
    ->Arg(static_cast<int>(Part::DrawReadBackAndWrite))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
