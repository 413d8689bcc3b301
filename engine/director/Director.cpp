#include "engine/director/Director.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/base/AffineTransform.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DrawCuller.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
Director* g_instance = nullptr;

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Textures dropped by a purge wait this long for the next scene to take
// them back, unless the game says sooner that it has built it.
constexpr int kParkedFrames = 300;

// Pictures decoded ahead are uploaded up to this many pixels a frame (a
// full-window background at 1080 x 1920 is 2.07 million); at least one.
constexpr int64_t kPrefetchPixelsPerFrame = 1'200'000;

// The statistics corner shows the mean of this many frames.
constexpr int kStatsFrames = 15;
} // namespace

Director& Director::getInstance()
{
    if (!g_instance)
        g_instance = new Director();
    return *g_instance;
}

Director* Director::existingInstance()
{
    return g_instance;
}

void Director::destroyInstance()
{
    if (!g_instance)
        return;
    // Tear down while the instance is still reachable: exiting nodes and
    // dying ones talk to the services.
    g_instance->teardown();
    Director* director = g_instance;
    g_instance = nullptr;
    delete director;
    AutoreleasePool::getInstance().clear();
}

Director::Director()
{
    scheduler_.addSystemUpdate([this](float dt) { actionManager_.update(dt); });
}

Director::~Director() = default;

void Director::teardown()
{
    exitRunningScene();
    eventDispatcher_.removeAllEventListeners();
    eventDispatcher_.cancelAllTouches();
    // Objects released by the drain may still run code that schedules or
    // registers something; a second round catches that.
    for (int round = 0; round < 2; ++round) {
        actionManager_.removeAllActions();
        scheduler_.unscheduleAll();
        eventDispatcher_.removeAllEventListeners();
        AutoreleasePool::getInstance().clear();
    }
    overlayNode_.reset();
    statsLabel_.reset();
    view_.reset();
    renderer_ = nullptr;
}

// --- View and window -----------------------------------------------------------

void Director::setOpenGLView(GLView* view)
{
    if (!view) {
        engine::log("Director::setOpenGLView: no view");
        return;
    }
    view_ = view;
}

Size Director::getWinSize() const
{
    return view_ ? view_->getFrameSize() : GLView::getDefaultFrameSize();
}

Rect Director::getSafeAreaRect() const
{
    if (view_)
        return view_->getSafeAreaRect();
    Size size = GLView::getDefaultFrameSize();
    return {0, 0, size.width, size.height};
}

void Director::setAnimationInterval(double seconds)
{
    if (!(seconds > 0)) {
        engine::log("Director::setAnimationInterval: %g is not a frame interval", seconds);
        return;
    }
    animationInterval_ = seconds;
}

// --- Scenes -----------------------------------------------------------------------

void Director::runWithScene(Scene* scene)
{
    if (!scene) {
        engine::log("Director::runWithScene: no scene");
        return;
    }
    if (runningScene_) {
        engine::log("Director::runWithScene: a scene already runs; use replaceScene");
        return;
    }
    enterScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) {
        engine::log("Director::replaceScene: no scene");
        return;
    }
    if (runningScene_ == scene)
        return;
    RefPtr<Scene> next(scene);
    exitRunningScene();
    enterScene(scene);
}

void Director::enterScene(Scene* scene)
{
    sceneBuiltThisFrame_ = true;
    runningScene_ = scene;
    eventDispatcher_.setSceneRoot(scene);
    scene->onEnter();
}

void Director::exitRunningScene()
{
    if (!runningScene_)
        return;
    RefPtr<Scene> old = runningScene_;
    if (old->isRunning())
        old->onExit();
    old->cleanup();
    if (runningScene_ == old.get()) {
        runningScene_.reset();
        eventDispatcher_.setSceneRoot(nullptr);
    }
}

// --- The loop -------------------------------------------------------------------

void Director::purgeCachedData()
{
    if (!renderer_)
        return;
    TextureCache& cache = renderer_->getTextureCache();
    cache.dropParkedTextures();
    // A prefetch request holds what the next scene needs already: the rest
    // can go now rather than stay beside the new scene's pictures.
    if (cache.hasPrefetchRequest()) {
        cache.removeUnusedTextures();
        parkedFramesLeft_ = 0;
    } else if (cache.parkUnusedTextures() > 0) {
        parkedFramesLeft_ = kParkedFrames;
    }
#if defined(__GLIBC__)
    // The last scene's pictures and buffers leave holes all over the heap
    // that glibc keeps for later: hand the free pages back to the system.
    malloc_trim(0);
#endif
}

void Director::noteFrameStart()
{
    frameStart_ = Clock::now();
    frameStartNoted_ = true;
}

void Director::setOverlayNode(Node* node)
{
    overlayNode_ = node;
}

void Director::mainLoop(float dt)
{
    Clock::time_point start = frameStartNoted_ ? frameStart_ : Clock::now();
    frameStartNoted_ = false;
    if (animating_) {
        ++totalFrames_;
        deltaTime_ = dt;
        scheduler_.update(dt);
        if (renderer_)
            renderer_->getTextureCache().uploadPrefetched(kPrefetchPixelsPerFrame);
        Clock::time_point logicDone = Clock::now();
        if (drawsFrames_ && renderer_) {
            drawScene();
            lastReport_.frame = totalFrames_;
            lastReport_.logicMs = millisecondsBetween(start, logicDone);
            lastReport_.totalMs = millisecondsBetween(start, Clock::now());
            lastReport_.sceneBuilt = sceneBuiltThisFrame_;
            if (displayStats_) {
                statsAccumulatedMs_ += lastReport_.totalMs;
                if (++statsFrames_ == kStatsFrames) {
                    char text[64];
                    std::snprintf(text, sizeof text, "%.1f ms  %d draws", statsAccumulatedMs_ / kStatsFrames,
                                  lastReport_.drawCalls);
                    statsText_ = text;
                    statsAccumulatedMs_ = 0;
                    statsFrames_ = 0;
                }
            }
            if (frameObserver_)
                frameObserver_(lastReport_);
        }
        // The frame that built the next scene (or the end of the wait) frees
        // what that scene did not take back.
        if (parkedFramesLeft_ > 0 && (sceneBuiltThisFrame_ || --parkedFramesLeft_ == 0)) {
            parkedFramesLeft_ = 0;
            if (renderer_)
                renderer_->getTextureCache().dropParkedTextures();
        }
        sceneBuiltThisFrame_ = false;
    }
    AutoreleasePool::getInstance().clear();
}

void Director::advance(double seconds)
{
    if (!(seconds > 0))
        return;
    long long frames = std::llround(seconds / animationInterval_);
    for (long long i = 0; i < frames; ++i)
        mainLoop(static_cast<float>(animationInterval_));
}

void Director::drawScene()
{
    if (!renderer_)
        return;
    Clock::time_point walkStart = Clock::now();

    // What an opaque full-window picture hides is not drawn at all, and a
    // dialog's backdrop darkens what it lies over instead of being drawn.
    Size window = renderer_->getWindowSize();
    Node* roots[] = {runningScene_.get(), overlayNode_.get()};
    DrawCuller culler;
    culler.find(roots, Rect{0, 0, window.width, window.height});
    // The walk's own time leaves out SDL's, the clear's included.
    renderer_->beginFrame(clearColour_, trimCovered_ ? culler.getDarkening() : 1.0f);
    culler.activate(renderer_, trimCovered_);
    for (Node* root : roots)
        if (root)
            root->visit(*renderer_, AffineTransform::identity());
    DrawCuller::deactivate();
    if (overlayDrawer_)
        overlayDrawer_(*renderer_);
    if (displayStats_)
        drawStats();

    double walkSdl = renderer_->getFrameStats().sdlSeconds;
    lastReport_.walkMs = std::max(0.0, millisecondsBetween(walkStart, Clock::now()) - walkSdl * 1000.0);
    renderer_->endFrame();
    const Renderer::FrameStats& stats = renderer_->getFrameStats();
    lastReport_.drawMs = stats.sdlSeconds * 1000.0;
    lastReport_.drawCalls = stats.drawCalls;
    lastReport_.quads = stats.quads;
    lastReport_.screensFilled = stats.screensFilled;
}

void Director::drawStats()
{
    if (statsText_.empty())
        return;
    if (!statsLabel_) {
        statsLabel_ = Label::createWithSystemFont(statsText_, "", 18);
        if (!statsLabel_) {
            displayStats_ = false;
            log("Director: no font for the statistics corner; display stats off");
            return;
        }
        statsLabel_->setAnchorPoint({0, 0});
        statsLabel_->setTextColor(Color4B(255, 255, 255, 255));
        statsLabel_->setPosition(8, 8);
    }
    if (statsLabel_->getString() != statsText_)
        statsLabel_->setString(statsText_);
    statsLabel_->visit(*renderer_, AffineTransform::identity());
}

} // namespace engine
