#include "engine/director/Director.h"

#include <cmath>

#include "engine/base/AffineTransform.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
Director* g_instance = nullptr;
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
    if (renderer_)
        renderer_->getTextureCache().removeUnusedTextures();
}

void Director::mainLoop(float dt)
{
    if (animating_) {
        ++totalFrames_;
        deltaTime_ = dt;
        scheduler_.update(dt);
        if (drawsFrames_)
            drawScene();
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
    renderer_->beginFrame(clearColour_);
    if (runningScene_)
        runningScene_->visit(*renderer_, AffineTransform::identity());
    if (overlayDrawer_)
        overlayDrawer_(*renderer_);
    renderer_->endFrame();
}

} // namespace engine
