#pragma once
// A running engine for tests: a director with a view of a fixed size, a
// running scene, a seeded random source and a 1/60 s clock; helpers inject
// touches and the back key in window points. Tear-down destroys every
// engine singleton (the director, files, settings, sound, fonts...), so
// every test starts from nothing and LeakSanitizer sees whatever a test
// left behind.
//
// Header-only on purpose: the base support library links only the base
// module, while every program that uses this fixture links the engine core
// and the singletons' teardown.
#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/base/Vec2.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/Scene.h"
#include "engine/singletons/EngineSingletons.h"

namespace testsupport {

class EngineTestFixture : public ::testing::Test {
protected:
    static constexpr float kWinWidth = 1080;
    static constexpr float kWinHeight = 1920;
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override
    {
        engine::Random::getInstance().seed(20240601);
        engine::Director& d = director();
        d.setOpenGLView(engine::GLView::createWithFrameSize("test", {kWinWidth, kWinHeight}));
        d.setAnimationInterval(kFrame);
        scene_ = engine::Scene::create();
        d.runWithScene(scene_);
    }

    void TearDown() override { engine::EngineSingletons::destroyAll(); }

    static engine::Director& director() { return engine::Director::getInstance(); }
    static engine::EventDispatcher& events() { return director().getEventDispatcher(); }
    engine::Scene* scene() const { return scene_; }

    // Whole frames of 1/60 s, rounded to the nearest count.
    static void advance(double seconds) { director().advance(seconds); }
    static void advanceFrames(int frames) { director().advance(frames * kFrame); }
    static uint64_t frame() { return director().getTotalFrames(); }

    static void touchDown(const engine::Vec2& at, int id = 0) { events().dispatchTouchBegan(id, at); }
    static void touchMove(const engine::Vec2& to, int id = 0) { events().dispatchTouchMoved(id, to); }
    static void touchUp(const engine::Vec2& at, int id = 0) { events().dispatchTouchEnded(id, at); }
    static void tap(const engine::Vec2& at, int id = 0)
    {
        touchDown(at, id);
        touchUp(at, id);
    }
    // Press and release, as the platform delivers the back key.
    static void pressBack()
    {
        events().dispatchKeyPressed(engine::KeyCode::KEY_BACK);
        events().dispatchKeyReleased(engine::KeyCode::KEY_BACK);
    }

private:
    engine::Scene* scene_ = nullptr;
};

} // namespace testsupport
