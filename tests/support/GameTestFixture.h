#pragma once
// The whole game's engine for tests, as the desktop program sets it up but
// without a window: a director with a 1080 x 1920 view at 1/60 s (no
// renderer unless a test attaches one), the recording audio backend, a
// fresh host-method registry as the host bridge, a seeded random source,
// the settings store in a new temporary folder, and the generated assets as
// the resource root with the search paths the game adds at start-up. No
// scene runs: launching the game makes its own root scene.
//
// Tear-down destroys every game singleton, then every engine one, and
// removes the folder, so each test starts from nothing and LeakSanitizer
// sees what a test left behind.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/GameSingletons.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyCode.h"
#include "engine/files/FileUtils.h"
#include "engine/host/HostBridge.h"
#include "engine/host/HostMethodRegistry.h"
#include "engine/http/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/settings/Settings.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

class GameTestFixture : public ::testing::Test {
protected:
    static constexpr float kWinWidth = 1080;
    static constexpr float kWinHeight = 1920;
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override;
    void TearDown() override;

    // --- The engine ----------------------------------------------------------
    static engine::Director& director() { return engine::Director::getInstance(); }
    static engine::EventDispatcher& events() { return director().getEventDispatcher(); }
    static engine::Settings& settings() { return engine::Settings::getInstance(); }
    engine::RecordingAudioBackend& audio() const { return *audio_; }
    // The host: starts with no methods, records every call the game makes.
    engine::HostMethodRegistry& host() const { return *host_; }

    // A headless renderer of the window's size, for tests that draw or take
    // snapshots. False when no renderer could be made.
    bool attachRenderer();

    // An empty running scene, for tests that do not launch the game.
    static engine::Scene* runEmptyScene()
    {
        engine::Scene* scene = engine::Scene::create();
        director().runWithScene(scene);
        return scene;
    }

    // --- Files ---------------------------------------------------------------
    // The scratch folder, also the game's writable folder.
    const std::filesystem::path& folder() const { return folder_.path(); }
    std::string settingsPath() const { return folder_.file(engine::Settings::kFileName); }

    // A new process on the same device: every singleton of the game and the
    // engine goes; the engine starts again as at set-up, on the same
    // folder, host and settings file, which is read again.
    void simulateRestart();

    // --- Time ----------------------------------------------------------------
    // Whole frames of 1/60 s, rounded to the nearest count.
    static void advance(double seconds) { director().advance(seconds); }
    static void advanceFrames(int frames) { director().advance(frames * kFrame); }

    // --- Input ---------------------------------------------------------------
    // The centre of a node's bounding box, in window points.
    static engine::Vec2 worldCentre(const engine::Node* node)
    {
        engine::Rect box = node->getBoundingBox();
        if (const engine::Node* parent = node->getParent())
            box = parent->getNodeToWorldTransform().apply(box);
        return box.center();
    }

    static void touchDown(const engine::Vec2& at, int id = 0) { events().dispatchTouchBegan(id, at); }
    static void touchMove(const engine::Vec2& to, int id = 0) { events().dispatchTouchMoved(id, to); }
    static void touchUp(const engine::Vec2& at, int id = 0) { events().dispatchTouchEnded(id, at); }

    // Down and up at the centre of the node, in the same frame.
    static void tap(const engine::Node* node)
    {
        engine::Vec2 at = worldCentre(node);
        touchDown(at);
        touchUp(at);
    }

    // A finger that lands on from, slides to to in even steps, one frame
    // apart (so the views hit-test along the way and actions move), and
    // lifts there.
    static void drag(const engine::Node* from, const engine::Node* to, int steps = 10)
    {
        engine::Vec2 start = worldCentre(from);
        engine::Vec2 end = worldCentre(to);
        touchDown(start);
        for (int i = 1; i <= steps; ++i) {
            advanceFrames(1);
            float t = static_cast<float>(i) / static_cast<float>(steps);
            touchMove({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
        }
        touchUp(end);
    }

    // Press and release, as the platform delivers the back key.
    static void back()
    {
        events().dispatchKeyPressed(engine::KeyCode::KEY_BACK);
        events().dispatchKeyReleased(engine::KeyCode::KEY_BACK);
    }

private:
    // Files, settings, host, sound, random source and director, as at start.
    void startEngine();

    TempFolder folder_{"pf-game"};
    engine::RecordingAudioBackend* audio_ = nullptr;
    std::shared_ptr<engine::HostMethodRegistry> host_;
    std::unique_ptr<engine::Renderer> renderer_;
    engine::Size oldDefaultFrame_;
};

} // namespace testsupport
