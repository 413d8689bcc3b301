// One frame of actions on 10,000 nodes, each running a repeat-forever
// sequence of a move and a rotation: the action manager's cost per frame.
#include <benchmark/benchmark.h>

#include "engine/actions/ActionManager.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/scene/Scene.h"

namespace {

// The timed part is a single update call per iteration; building the nodes and their actions
// happens once beforehand.
void BM_ActionUpdate(benchmark::State& state)
{
    auto& director = engine::Director::getInstance();
    director.setOpenGLView(engine::GLView::createWithFrameSize("bench", {1080, 1920}));
    auto* scene = engine::Scene::create();
    director.runWithScene(scene);
    const int nodes = static_cast<int>(state.range(0));
    for (int i = 0; i < nodes; ++i) {
        auto* node = engine::Node::create();
        scene->addChild(node);
        // One round lasts 0.5 + 0.25 + 0.5 = 1.25 s, which is 75 steps of 1/60 s, so a long run
        // passes through both kinds of action and the restart of the sequence. The two moves
        // cancel out, so nodes do not drift away.
        node->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveBy::create(0.5f, {10, 0}), engine::RotateBy::create(0.25f, 90),
             engine::MoveBy::create(0.5f, {-10, 0})})));
    }
    engine::AutoreleasePool::getInstance().clear();

    auto& actions = director.getActionManager();
    for (auto _ : state)
        actions.update(1.0f / 60.0f);
    // Counts one item per node and update, so the reported rate is nodes per second.
    state.SetItemsProcessed(state.iterations() * nodes);
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
}

} // namespace

BENCHMARK(BM_ActionUpdate)->Arg(10000)->Unit(benchmark::kMillisecond);
