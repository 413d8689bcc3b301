#pragma once
// Runs the game: holds the view, the running scene and the three services
// every node uses (scheduler, action manager, event dispatcher), and turns
// the clock into frames.
//
// One frame (mainLoop): the scheduler's update (the action manager first,
// then update callbacks, then timers), a few pictures decoded ahead uploaded
// into the texture cache (TextureCache::prefetch), drawing of the running scene when a
// renderer is attached, then the autorelease pool drains. While the
// animation is stopped (app in the background) a frame only drains the pool.
//
// A process-wide singleton, created on first use. Tests and the headless
// program drive it with advance(), which runs whole frames of the frame
// interval; destroyInstance() tears everything down so the next test starts
// from nothing.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/director/GLView.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

class Label;
class Node;
class Renderer;
class Scene;

class Director {
public:
    static Director& getInstance();
    // The director if one exists, else null (destructors that run during
    // teardown must not create a new one).
    static Director* existingInstance();
    // Exits and releases the running scene, removes every action, timer and
    // listener, drains the autorelease pool and deletes the director.
    static void destroyInstance();

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    EventDispatcher& getEventDispatcher() { return eventDispatcher_; }

    // --- View and window ---------------------------------------------------
    // Retained; replaces (and releases) an earlier view.
    void setOpenGLView(GLView* view);
    // Null until a view is set.
    GLView* getOpenGLView() const { return view_.get(); }
    // The view's frame size. Before a view exists: the size a default view
    // would get (GLView::getDefaultFrameSize()), so nodes built early are
    // not of zero size.
    Size getWinSize() const;
    // The whole window: the game sets no design resolution.
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }
    // The window rectangle minus the view's unsafe insets.
    Rect getSafeAreaRect() const;

    // --- Frame rate --------------------------------------------------------
    // Seconds per frame; 1/60 by default. Non-positive values are refused.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool display) { displayStats_ = display; }
    // Whether pictures partly covered by opaque ones are drawn trimmed to
    // what shows (the default); off draws every picture whole, to compare.
    void setTrimCovered(bool trim) { trimCovered_ = trim; }
    bool isTrimCovered() const { return trimCovered_; }
    bool isDisplayStats() const { return displayStats_; }
    // Frames run while animating, counting the one in progress (so a
    // callback in the first frame reads 1).
    uint64_t getTotalFrames() const { return totalFrames_; }
    // Time of the last frame that ran.
    float getDeltaTime() const { return deltaTime_; }

    // --- Scenes ------------------------------------------------------------
    // The first scene: retained and entered. Refused while one runs.
    void runWithScene(Scene* scene);
    // The old scene exits, is cleaned up and released; the new one enters.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }

    // --- The loop ----------------------------------------------------------
    // While stopped, frames run no timers or actions and draw nothing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Not owned; may be null (nothing is drawn, as in most tests).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    void setClearColor(const Color4B& colour) { clearColour_ = colour; }
    // Whether a frame draws the running scene (on by default). Tests that
    // need the renderer only for textures turn it off: minutes of game time
    // then run in moments, and drawScene() still draws on request.
    void setDrawsFrames(bool draws) { drawsFrames_ = draws; }
    bool drawsFrames() const { return drawsFrames_; }
    // What a drawn frame cost, handed to the frame observer after the frame.
    // Times are in milliseconds: total from the frame's start (see
    // noteFrameStart) to the end of its present; logic is the scheduler's
    // update plus what ran between the noted start and it (input); walk the
    // time visiting the scene graph outside SDL; draw the time in SDL's calls
    // (clears, drawing, target switches, present and the wait for the frame
    // before).
    struct FrameReport {
        uint64_t frame = 0;
        double totalMs = 0;
        double logicMs = 0;
        double walkMs = 0;
        double drawMs = 0;
        int drawCalls = 0;
        int quads = 0;
        double screensFilled = 0;
        // A scene was run or replaced, or the game said it built one
        // (noteSceneBuilt), during the frame.
        bool sceneBuilt = false;
    };
    void setFrameObserver(std::function<void(const FrameReport&)> observer) { frameObserver_ = std::move(observer); }
    // The next frame's clock starts now rather than when mainLoop() begins,
    // so the input read before it counts as part of the frame.
    void noteFrameStart();
    // The game built the next scene's view in this frame (the engine cannot
    // tell a view swapped into a layer from any other new node).
    void noteSceneBuilt() { sceneBuiltThisFrame_ = true; }
    // A tree drawn over every frame after the running scene (and before the
    // overlay drawer); retained. Its opaque panels hide the scene below just
    // as the scene's own do. Null removes it.
    void setOverlayNode(Node* node);
    Node* getOverlayNode() const { return overlayNode_.get(); }
    // The text the statistics corner shows ("" while display stats are off
    // or before the first frame).
    const std::string& getStatsText() const { return statsText_; }

    // Drops cached textures nobody uses; nothing without a renderer. Their
    // memory is given back once the next scene has been built (see
    // noteSceneBuilt) or after a few seconds: pictures that scene uses again
    // are taken back instead of being decoded twice. While a prefetch
    // request holds the next scene's pictures (TextureCache::prefetch) the
    // rest is freed at once.
    void purgeCachedData();

    // One frame of dt seconds.
    void mainLoop(float dt);
    // Runs whole frames of the animation interval for that much time,
    // rounded to the nearest frame count (advance(0.3) at 1/60 s is exactly
    // 18 frames). The clock of tests and of the headless program.
    void advance(double seconds);
    // Draws the running scene now (part of every animated frame).
    void drawScene();
    // Draws over every frame after the running scene, before the frame is
    // shown: the desktop host's stand-ins for the phone's ads and dialogs.
    void setOverlayDrawer(std::function<void(Renderer&)> drawer) { overlayDrawer_ = std::move(drawer); }

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    ~Director();
    void teardown();
    void enterScene(Scene* scene);
    void exitRunningScene();
    void drawStats();

    // The services are declared first so that they outlive the scene and
    // the view (members die in reverse order), whose nodes call them.
    Scheduler scheduler_;
    ActionManager actionManager_;
    EventDispatcher eventDispatcher_;
    RefPtr<GLView> view_;
    RefPtr<Scene> runningScene_;
    Renderer* renderer_ = nullptr;
    std::function<void(Renderer&)> overlayDrawer_;
    RefPtr<Node> overlayNode_;
    std::function<void(const FrameReport&)> frameObserver_;
    std::chrono::steady_clock::time_point frameStart_;
    bool frameStartNoted_ = false;
    bool sceneBuiltThisFrame_ = false;
    // Frames left until parked textures are freed; 0 when none are parked.
    int parkedFramesLeft_ = 0;
    FrameReport lastReport_;
    // The statistics corner, made on first use.
    RefPtr<Label> statsLabel_;
    std::string statsText_;
    double statsAccumulatedMs_ = 0;
    int statsFrames_ = 0;
    Color4B clearColour_{0, 0, 0, 255};
    double animationInterval_ = 1.0 / 60.0;
    bool displayStats_ = false;
    bool trimCovered_ = true;
    bool animating_ = true;
    bool drawsFrames_ = true;
    uint64_t totalFrames_ = 0;
    float deltaTime_ = 0;
};

} // namespace engine
