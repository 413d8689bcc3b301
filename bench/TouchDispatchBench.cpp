// A touch through 500 listeners: the worst case of a busy scene, where every
// listener looks at the touch and none claims it until the last.
#include <benchmark/benchmark.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Scene.h"

namespace {

// A touch here is a began and ended pair, and the item rate counts such pairs.
void BM_TouchDispatch500Listeners(benchmark::State& state)
{
    auto& director = engine::Director::getInstance();
    director.setOpenGLView(engine::GLView::createWithFrameSize("bench", {1080, 1920}));
    auto* scene = engine::Scene::create();
    director.runWithScene(scene);
    const int listeners = static_cast<int>(state.range(0));
    // The listeners below hold a reference to this counter, so it has to live until the director
    // is destroyed.
    int claimed = 0;
    for (int i = 0; i < listeners; ++i) {
        auto* node = engine::Node::create();
        node->setContentSize({20, 20});
        // Fifty to a row, 20 apart: node 123 is in column 23 of row 2, at (460, 40).
        node->setPosition(static_cast<float>(i % 50) * 20, static_cast<float>(i / 50) * 20);
        // The orders 0 to 6 repeat, so the listeners have to be sorted by more than the order they
        // were added in.
        scene->addChild(node, i % 7);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // Only the back-most node claims, so every listener is asked.
        const bool claims = i == 0;
        listener->onTouchBegan = [claims](engine::Touch*, engine::Event*) { return claims; };
        listener->onTouchEnded = [&claimed](engine::Touch*, engine::Event*) { ++claimed; };
        director.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    }
    engine::AutoreleasePool::getInstance().clear();

    auto& dispatcher = director.getEventDispatcher();
    for (auto _ : state) {
        // Both calls use touch id 0, so the end belongs to the touch just begun and the next
        // iteration starts afresh.
        dispatcher.dispatchTouchBegan(0, {10, 10});
        dispatcher.dispatchTouchEnded(0, {10, 10});
    }
    benchmark::DoNotOptimize(claimed);
    state.SetItemsProcessed(state.iterations());
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
}

} // namespace

BENCHMARK(BM_TouchDispatch500Listeners)->Arg(500);
