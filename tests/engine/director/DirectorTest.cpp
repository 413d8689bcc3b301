/*
 * Checks how the director owns the running scene, turns elapsed time into frames, and passes each
 * frame on to actions, timers, drawing and the texture cache. Tests on the bare director bracket
 * themselves with a guard that destroys the single instance, while the others take director, view
 * and scene from the fixture. Lifetimes are measured by objects that count their own destruction.
 * Since new objects sit in the autorelease pool until it is drained, a test runs frames before it
 * judges who still holds a reference. The renderer tests lend the director a local headless
 * renderer and take it back before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProbeAction.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Director;
using engine::GLView;
using engine::Node;
using engine::Scene;
using engine::Size;
using testsupport::ProbeAction;

// Adds a death count to an engine class. The override compiles only if Base has a virtual
// destructor, and that is also what lets a release through a base pointer reach the counter.
template <class Base>
struct Mortal : Base {
    ~Mortal() override
    {
        if (deaths)
            ++*deaths;
    }
    // Null means nobody is counting. The int pointed to must outlive the object, because the
    // destructor writes through it.
    int* deaths = nullptr;
};

// The counter is attached after construction, so T needs no constructor of its own for it. The
// result belongs to the autorelease pool: unless something else retains it, the next drain
// destroys it and raises the count.
template <class T>
T* makeMortal(int* deaths)
{
    auto* object = engine::createAutoreleased<Mortal<T>>();
    object->deaths = deaths;
    return object;
}

// A node that counts how often it is drawn.
struct DrawCounter : Node {
    void draw(engine::Renderer&, const engine::AffineTransform& toWorld) override
    {
        ++draws;
        // Keeps the transform of the latest draw only, so a test can see where the node ended up
        // in world coordinates.
        lastToWorld = toWorld;
    }
    int draws = 0;
    engine::AffineTransform lastToWorld;
};

// For tests that need a director without the fixture's view and scene.
struct DirectorGuard {
    // Destroying at both ends gives the test a director with no leftover view or scene, and leaves
    // none behind for the next test, even when an ASSERT returns early.
    DirectorGuard() { Director::destroyInstance(); }
    ~DirectorGuard() { Director::destroyInstance(); }
};

TEST(DirectorWindowTest, WindowSizeComesFromTheViewOrTheDefaultsBeforeOne)
{
    DirectorGuard guard;
    // The defaults are static and shared by the whole test program, so they are saved here and put
    // back at the end.
    const Size savedSize = GLView::getDefaultFrameSize();
    const GLView::Insets savedInsets = GLView::getDefaultSafeAreaInsets();

    GLView::setDefaultFrameSize({720, 1280});
    // The order is top, bottom, left, right, as the restoring call at the end of this test shows.
    GLView::setDefaultSafeAreaInsets(90, 20, 0, 0);
    Director& director = Director::getInstance();
    EXPECT_EQ(director.getOpenGLView(), nullptr);
    EXPECT_EQ(director.getWinSize(), Size(720, 1280)) << "a scene built before the view is not empty";

    // The game creates its view by name only and gets the program's window.
    director.setOpenGLView(GLView::create("panfeastview"));
    ASSERT_NE(director.getOpenGLView(), nullptr);
    EXPECT_EQ(director.getOpenGLView()->getName(), "panfeastview");
    EXPECT_EQ(director.getWinSize(), Size(720, 1280));
    EXPECT_EQ(director.getVisibleSize(), Size(720, 1280));
    // The origin is at the bottom left: the bottom inset of 20 becomes y, and the height is 1280 -
    // 90 - 20 = 1170.
    EXPECT_EQ(director.getSafeAreaRect(), engine::Rect(0, 20, 720, 1170));

    director.getOpenGLView()->setSafeAreaInsets(0, 0, 30, 50);
    // Insets set on the view replace the defaults: left 30 becomes x, the width is 720 - 30 - 50 =
    // 640, and the full height is back.
    EXPECT_EQ(director.getSafeAreaRect(), engine::Rect(30, 0, 640, 1280));

    GLView::setDefaultFrameSize(savedSize);
    GLView::setDefaultSafeAreaInsets(savedInsets.top, savedInsets.bottom, savedInsets.left, savedInsets.right);
}

TEST(DirectorWindowTest, AnEmptyFrameSizeGivesNoView)
{
    testsupport::LogCapture log;
    EXPECT_EQ(GLView::createWithFrameSize("bad", {0, 960}), nullptr);
    EXPECT_TRUE(log.contains("GLView"));
    // No frame runs in this test, so the pool is drained by hand.
    engine::AutoreleasePool::getInstance().clear();
}

class DirectorTest : public testsupport::EngineTestFixture {};

TEST_F(DirectorTest, ReplaceSceneExitsCleansUpAndReleasesTheOldScene)
{
    int deaths = 0;
    std::vector<std::string> hooks;
    Scene* first = makeMortal<Scene>(&deaths);
    Node* child = Node::create();
    first->addChild(child);
    first->setOnExitCallback([&] { hooks.push_back("first exit"); });
    // Ten seconds is far longer than the test runs, so the action can only stop because its scene
    // goes away.
    auto* action = ProbeAction::create("a", 10.0f, nullptr);
    child->runAction(action);
    int timerCalls = 0;
    // An interval of 0 fires on each frame, which makes the call count equal to the frames run.
    child->schedule([&](float) { ++timerCalls; }, 0.0f, "tick");

    director().replaceScene(first); // replaces the fixture's scene
    EXPECT_EQ(director().getRunningScene(), first);
    EXPECT_TRUE(child->isRunning());
    advanceFrames(2);
    EXPECT_EQ(action->steps, 2);
    EXPECT_EQ(timerCalls, 2);

    Scene* second = Scene::create();
    second->setOnEnterCallback([&] { hooks.push_back("second enter"); });
    director().replaceScene(second);
    // These frames would step the old action and timer again if cleanup had missed them. They also
    // drain the pool, which leaves the director's released reference as the last one on the first
    // scene.
    advanceFrames(2);

    EXPECT_EQ(hooks, (std::vector<std::string>{"first exit", "second enter"}));
    EXPECT_EQ(deaths, 1) << "the director held the only reference";
    EXPECT_EQ(director().getRunningScene(), second);
    EXPECT_TRUE(second->isRunning());
    EXPECT_EQ(timerCalls, 2);
    EXPECT_EQ(director().getActionManager().getNumberOfRunningActions(), 0u);
}

TEST_F(DirectorTest, RunWithSceneIsRefusedWhileASceneRuns)
{
    testsupport::LogCapture log;
    Scene* other = Scene::create();
    // The fixture's scene is already running, so the call must change nothing and log a line that
    // names replaceScene.
    director().runWithScene(other);
    EXPECT_EQ(director().getRunningScene(), scene());
    EXPECT_FALSE(other->isRunning());
    EXPECT_TRUE(log.contains("replaceScene"));
}

TEST_F(DirectorTest, StoppedAnimationRunsNothingButStillDrainsThePool)
{
    Node* node = Node::create();
    scene()->addChild(node);
    auto* action = ProbeAction::create("a", 10.0f, nullptr);
    node->runAction(action);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    advanceFrames(3);
    const uint64_t framesBefore = director().getTotalFrames();

    director().stopAnimation();
    EXPECT_FALSE(director().isAnimating());
    int deaths = 0;
    makeMortal<Node>(&deaths); // autoreleased, never added
    // A second passes while stopped. The pool is drained, hence the one death, but timers, actions
    // and the frame count stand still.
    advance(1.0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(action->steps, 3);
    EXPECT_EQ(director().getTotalFrames(), framesBefore);

    director().startAnimation();
    advanceFrames(2);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(action->steps, 5);
    // Three steps before the stop and two after make 5/60 s. The stopped second is not made up
    // for.
    EXPECT_NEAR(action->getElapsed(), 5.0 / 60.0, 1e-6) << "resumes where it stopped";
}

struct AdvanceCase {
    double interval;
    double seconds;
    uint64_t frames;
};

class DirectorAdvanceTest : public DirectorTest, public ::testing::WithParamInterface<AdvanceCase> {};

// Time is rounded to the nearest frame: 0.4 of a frame runs none and 1.6 run two. Cutting off
// instead could lose a frame, since 1.0 / 60 has no exact binary value. Negative time runs
// nothing.
TEST_P(DirectorAdvanceTest, RunsTheNearestWholeNumberOfFrames)
{
    const AdvanceCase& c = GetParam();
    director().setAnimationInterval(c.interval);
    advance(c.seconds);
    EXPECT_EQ(director().getTotalFrames(), c.frames);
    // When no frame ran, there is no delta of this clock to compare.
    if (c.frames > 0) {
        EXPECT_FLOAT_EQ(director().getDeltaTime(), static_cast<float>(c.interval));
    }
}

INSTANTIATE_TEST_SUITE_P(Clock, DirectorAdvanceTest,
                         ::testing::Values(AdvanceCase{1.0 / 60, 0.3, 18}, AdvanceCase{1.0 / 60, 0.9, 54},
                                           AdvanceCase{1.0 / 60, 1.1, 66}, AdvanceCase{1.0 / 30, 0.3, 9},
                                           AdvanceCase{1.0 / 60, 0.4 / 60, 0}, AdvanceCase{1.0 / 60, 1.6 / 60, 2},
                                           AdvanceCase{1.0 / 60, -1.0, 0}));

TEST_F(DirectorTest, RefusesAFrameIntervalThatIsNotPositive)
{
    testsupport::LogCapture log;
    director().setAnimationInterval(0);
    // The refused value leaves the default of 60 frames a second in force.
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);
    EXPECT_TRUE(log.contains("setAnimationInterval"));
}

TEST(DirectorTeardownTest, DestroyInstanceReleasesTheSceneAndEverythingRunningInIt)
{
    DirectorGuard guard;
    int deaths = 0;
    {
        Director& director = Director::getInstance();
        director.setOpenGLView(GLView::createWithFrameSize("test", {540, 960}));
        Scene* scene = makeMortal<Scene>(&deaths);
        director.runWithScene(scene);
        Node* node = makeMortal<Node>(&deaths);
        scene->addChild(node);
        // An action, a timer's capture and a listener, each held only by
        // the service that runs it.
        auto* action = new Mortal<ProbeAction>();
        action->deaths = &deaths;
        // Set up by hand because ProbeAction::create would not return the counting subclass.
        action->init("forever", 1000.0f, nullptr);
        action->autorelease();
        node->runAction(action);
        engine::RefPtr<Node> captured(makeMortal<Node>(&deaths));
        node->schedule([keep = captured](float) {}, 0.5f, "holds");
        // Now the copy inside the timer's lambda is the only lasting reference to this node.
        captured.reset();
        auto* listener = makeMortal<engine::EventListenerTouchOneByOne>(&deaths);
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        director.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        // Touch 3 is claimed and not lifted, so the director is destroyed with a touch still in
        // progress.
        director.getEventDispatcher().dispatchTouchBegan(3, {10, 10});
        // Running frames drains the pool. That no object has died afterwards proves that each is
        // held by its real owner and not just by the pool.
        director.advance(0.5);
        ASSERT_EQ(deaths, 0);
        ASSERT_TRUE(director.getEventDispatcher().isTouchActive(3));
    }

    Director::destroyInstance();

    // Asks without creating: getInstance would build a new director here.
    EXPECT_EQ(Director::existingInstance(), nullptr);
    EXPECT_EQ(deaths, 5) << "scene, node, captured node, action and listener";
    EXPECT_EQ(engine::AutoreleasePool::getInstance().size(), 0u);
}

TEST_F(DirectorTest, DrawsTheRunningSceneEachAnimatedFrameAndPurgesUnusedTextures)
{
    auto renderer = engine::Renderer::createHeadless(static_cast<int>(kWinWidth), static_cast<int>(kWinHeight));
    ASSERT_NE(renderer, nullptr) << "no headless renderer on this machine";
    director().setRenderer(renderer.get());
    auto* node = engine::createAutoreleased<DrawCounter>();
    node->setPosition(100, 50);
    scene()->addChild(node);

    advanceFrames(3);
    EXPECT_EQ(node->draws, 3);
    // The node hangs directly under the scene, so its world translation is its own position.
    EXPECT_FLOAT_EQ(node->lastToWorld.tx, 100);
    EXPECT_FLOAT_EQ(node->lastToWorld.ty, 50);
    director().stopAnimation();
    advanceFrames(3);
    EXPECT_EQ(node->draws, 3);
    director().startAnimation();

    engine::TextureCache& cache = renderer->getTextureCache();
    engine::Image* image = engine::Image::createWithRawData(2, 2, nullptr);
    ASSERT_NE(image, nullptr);
    // Holding the returned texture is what makes it count as used. The one added under "unused" is
    // kept by nobody but the cache.
    engine::RefPtr<engine::Texture> used(cache.addImage(*image, "used"));
    cache.addImage(*image, "unused");
    ASSERT_EQ(cache.getTextureCount(), 2u);
    director().purgeCachedData();
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_NE(cache.getTextureForKey("used"), nullptr);
    // The dropped one waits for the next scene's build, then goes.
    EXPECT_EQ(cache.getParkedCount(), 1u);
    // Plain frames alone do not release a parked texture this early.
    advanceFrames(2);
    EXPECT_EQ(cache.getParkedCount(), 1u);
    director().noteSceneBuilt();
    advanceFrames(1);
    EXPECT_EQ(cache.getParkedCount(), 0u);
    // Without a build it goes after a few seconds.
    engine::RefPtr<engine::Image> again(engine::Image::createWithRawData(2, 2, nullptr));
    cache.addImage(*again, "unused");
    director().purgeCachedData();
    // The limit is 300 frames, five seconds at 60 frames a second: after 299 the texture is still
    // parked, and one more frees it.
    advanceFrames(299);
    EXPECT_EQ(cache.getParkedCount(), 1u);
    advanceFrames(1);
    EXPECT_EQ(cache.getParkedCount(), 0u);

    used.reset();
    director().setRenderer(nullptr);
    director().purgeCachedData(); // without a renderer: nothing to do
}

// Pictures decoded ahead go into the cache a budget a frame (here one
// picture of a million pixels a frame); a purge while a request holds the
// next scene's pictures frees the rest at once instead of parking it.
TEST_F(DirectorTest, PrefetchedPicturesAreUploadedAFewAFrameAndThePurgeKeepsThem)
{
    testsupport::TempFolder folder{"pf-director-prefetch"};
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        // A thousand by a thousand pixels fills the whole budget of one frame, so three pictures
        // need exactly three frames.
        engine::RefPtr<engine::Image> picture(engine::Image::createWithRawData(1000, 1000, nullptr));
        ASSERT_TRUE(picture);
        names.push_back(folder.file("big" + std::to_string(i) + ".png"));
        ASSERT_TRUE(picture->saveToPNG(names.back()));
    }
    auto renderer = engine::Renderer::createHeadless(static_cast<int>(kWinWidth), static_cast<int>(kWinHeight));
    ASSERT_NE(renderer, nullptr) << "no headless renderer on this machine";
    director().setRenderer(renderer.get());
    engine::TextureCache& cache = renderer->getTextureCache();
    engine::RefPtr<engine::Image> small(engine::Image::createWithRawData(2, 2, nullptr));
    // The returned texture is not kept, so the purge finds this entry unused.
    cache.addImage(*small, "old scene");

    cache.prefetch(names);
    // Decoding is finished before the first frame runs, so the count per frame depends on the
    // upload budget and not on how fast the decoding was.
    cache.waitForPrefetch();
    for (uint64_t frame = 1; frame <= 3; ++frame) {
        advanceFrames(1);
        EXPECT_EQ(cache.getPrefetchedCount(), frame);
    }
    EXPECT_EQ(cache.getPrefetchOutstanding(), 0u);

    director().purgeCachedData();
    EXPECT_EQ(cache.getParkedCount(), 0u);
    EXPECT_EQ(cache.getTextureForKey("old scene"), nullptr) << "freed at once";
    for (const std::string& name : names)
        EXPECT_NE(cache.getTextureForKey(name), nullptr) << name;
    // The lookups were answered by the prefetched textures, so this count stays at zero.
    EXPECT_EQ(cache.getDecodeCount(), 0u);
    // The director is detached before the local renderer goes out of scope.
    director().setRenderer(nullptr);
}

} // namespace
