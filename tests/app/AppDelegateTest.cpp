// Launch: the root scene and its eight children, the first run that waits
// for consent, the later run that goes to the splash and the logo, and the
// background pause.
#include <algorithm>

#include <gtest/gtest.h>

#include "app/LoadingView.h"
#include "app/LogoView.h"
#include "framework/KeloBgLayer.h"
#include "framework/KeloMiniGameLayer.h"
#include "framework/KeloUiLayer.h"
#include "privacy/YinSiView.h"
#include "tests/app/FlowTestSupport.h"

namespace {

// Launches the whole app through FlowFixture and checks what the director, the layer singletons
// and the recorded host calls show afterwards. The flag passed to launch() picks the path: false
// leaves consent unstored and ends at the dialog, true stores it first and goes on to the logo.
// Whatever the launch has to read or override, such as the banner height or the frame interval, is
// set before that call, and the root scene is looked at only after it. Tests about timing then
// move the flow on with advance().
class AppDelegateTest : public flowtest::FlowFixture {};

TEST_F(AppDelegateTest, RootSceneHoldsTheSixLayersThenTwoHiddenPlaceholders)
{
    launch(false);
    engine::Scene* root = director().getRunningScene();
    ASSERT_NE(root, nullptr);
    const std::vector<engine::Node*>& children = root->getChildren();
    // Asserted rather than expected, because the checks below index up to children[7].
    ASSERT_EQ(children.size(), 8u);
    // Compared by position, so the order of this list is what is being tested: background first,
    // effects last. With each z-order at 0, a layer's place comes from its position among the
    // children.
    const std::vector<engine::Node*> layers{KeloBgLayer::getInstance(),     KeloMainLayer::getInstance(),
                                            KeloButtonLayer::getInstance(), KeloUiLayer::getInstance(),
                                            KeloMiniGameLayer::getInstance(), KeloEffectLayer::getInstance()};
    for (size_t i = 0; i < layers.size(); ++i) {
        EXPECT_EQ(children[i], layers[i]) << "child " << i;
        EXPECT_EQ(children[i]->getLocalZOrder(), 0);
    }
    EXPECT_EQ(children[6]->getName(), "banner_bg");
    EXPECT_EQ(children[7]->getName(), "__ads");
    EXPECT_FALSE(children[6]->isVisible());
    EXPECT_FALSE(children[7]->isVisible());
}

TEST_F(AppDelegateTest, PlaceholdersSpanTheWindowAtTheHostsBannerHeight)
{
    // Has to be defined before launch(), which already sizes the placeholders; no frame is
    // advanced before the checks.
    answerHost("getBannerHeight", "85");
    launch(false);
    engine::Scene* root = director().getRunningScene();
    engine::Node* strip = root->getChildByName("banner_bg");
    engine::Node* marker = root->getChildByName("__ads");
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(marker, nullptr);
    // 10 x 10 pixels stretched to window width by banner height (85 + 15).
    EXPECT_FLOAT_EQ(strip->getBoundingBox().size.width, kWinWidth);
    EXPECT_FLOAT_EQ(strip->getBoundingBox().size.height, 100);
    EXPECT_FLOAT_EQ(strip->getBoundingBox().origin.y, 0);
    // With its anchor at the top, the marker hangs down from y = 100, level with the strip's upper
    // edge (0 + 100).
    EXPECT_FLOAT_EQ(marker->getPositionY(), 100);
    EXPECT_FLOAT_EQ(marker->getPositionX(), kWinWidth / 2);
    EXPECT_FLOAT_EQ(marker->getAnchorPoint().y, 1);
}

TEST_F(AppDelegateTest, FirstRunShowsOnlyTheConsentDialog)
{
    launch(false);
    ASSERT_EQ(mainLayer()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<YinSiView*>(mainLayer()->getChildren()[0]), nullptr);
    EXPECT_EQ(current(), SCENE_NONE);
    EXPECT_EQ(hostCalls("showSplash"), 0);
    // Far longer than the logo's half second, so a flow that had started without consent would
    // show by now.
    advance(3);
    EXPECT_EQ(hostCalls("showSplash"), 0);
    EXPECT_EQ(hostCalls("onAllInit"), 0);
    EXPECT_EQ(current(), SCENE_NONE);
}

TEST_F(AppDelegateTest, LaterRunAsksForTheSplashThenBuildsTheLogoAtOnce)
{
    launch(true);
    // Guards the index below. hostOrder keeps the void host calls in the order they were made, so
    // entry 0 is the very first.
    ASSERT_GE(hostOrder.size(), 2u);
    EXPECT_EQ(hostOrder[0], "showSplash");
    EXPECT_EQ(std::count(hostOrder.begin(), hostOrder.end(), "onAllInit"), 1);
    EXPECT_EQ(current(), SCENE_LOGO);
    EXPECT_NE(childOf<LogoView>(mainLayer()), nullptr);
    EXPECT_EQ(childOf<YinSiView>(mainLayer()), nullptr);
    EXPECT_EQ(childOf<LoadingView>(effectLayer()), nullptr);
}

TEST_F(AppDelegateTest, KeepsTheViewItIsGivenAndRunsAtSixtyFrames)
{
    engine::GLView* view = director().getOpenGLView();
    // Values the launch must change: were they left at their defaults, the checks below could pass
    // without the launch having set anything.
    director().setAnimationInterval(1.0 / 30.0);
    director().setDisplayStats(true);
    launch(false);
    EXPECT_EQ(director().getOpenGLView(), view);
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(director().isDisplayStats());
    const engine::GLContextAttributes& attributes = engine::Application::getGLContextAttributes();
    EXPECT_EQ(attributes.depth, 24);
    EXPECT_EQ(attributes.stencil, 8);
    EXPECT_EQ(attributes.multisamplingCount, 0);
}

TEST_F(AppDelegateTest, BackgroundFreezesTheFlowAndForegroundResumesItWhereItStopped)
{
    launch(true);
    // Uses up 0.3 s of the logo's 0.5 s, which leaves 0.2 s to run after the return.
    advance(0.3);
    app().applicationDidEnterBackground();
    EXPECT_FALSE(director().isAnimating());
    // The logo's half second does not run out while the app is away.
    advance(5);
    EXPECT_EQ(current(), SCENE_LOGO);
    EXPECT_EQ(childOf<LoadingView>(effectLayer()), nullptr);
    app().applicationWillEnterForeground();
    EXPECT_TRUE(director().isAnimating());
    // 0.3 + 0.15 = 0.45 s of running time, still the logo; the next 0.1 s makes 0.55 s and passes
    // the half second.
    advance(0.15);
    EXPECT_EQ(current(), SCENE_LOGO);
    advance(0.1);
    EXPECT_EQ(current(), SCENE_HOME);
    EXPECT_NE(childOf<LoadingView>(effectLayer()), nullptr);
}

} // namespace
