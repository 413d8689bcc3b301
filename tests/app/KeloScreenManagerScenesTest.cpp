// Scene changes: the curtain's timetable, the change without a curtain,
// the first arrival at home, and which scenes ask for a banner and an
// interstitial.
#include <gtest/gtest.h>

#include "app/HomeView.h"
#include "app/KeloData.h"
#include "app/LoadingView.h"
#include "app/LogoView.h"
#include "framework/KeloBgLayer.h"
#include "framework/KeloUiLayer.h"
#include "privacy/YinSiView.h"
#include "steps/noodle/Make56NoodleView.h"
#include "steps/noodle/MakeDoughView.h"
#include "steps/noodle/MakeNoodleView.h"
#include "steps/noodle/TakeMaterialView.h"
#include "tests/app/FlowTestSupport.h"

namespace {

// Starts a test on the consent dialog with one marker node in the background layer and one in the
// UI layer. A count of 1 there means the change has not cleared the layer yet, 0 that it has.
class KeloScreenManagerScenesTest : public flowtest::FlowFixture {
protected:
    // A first run: the consent dialog is the old view; markers stand for
    // what the old scene left in the other layers.
    void SetUp() override
    {
        FlowFixture::SetUp();
        launch(false);
        // The markers go in after launch, so that nothing done while launching can be mistaken for
        // them or take them away.
        KeloBgLayer::getInstance()->addChild(engine::Node::create());
        KeloUiLayer::getInstance()->addChild(engine::Node::create());
    }
    static size_t count(engine::Node* layer) { return layer->getChildrenCount(); }
};

TEST_F(KeloScreenManagerScenesTest, CurtainClearsAtPointThreeBuildsAtPointNineDissolvesFromOnePointOne)
{
    // A leftover effect, so that the count of 1 below shows it was removed and not just joined by
    // the curtain.
    effectLayer()->addChild(engine::Node::create());
    screen()->changeScene(SCENE_HOME, true);
    // The current scene switches in the call itself, although the old view stays up until 0.3.
    EXPECT_EQ(current(), SCENE_HOME);
    EXPECT_EQ(hostCalls("hideBanner"), 1);
    // The effect layer is cleared at once and holds only the curtain.
    ASSERT_EQ(count(effectLayer()), 1u);
    LoadingView* curtain = childOf<LoadingView>(effectLayer());
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->getLocalZOrder(), 200);

    advance(0.3 - kFrame);
    EXPECT_NE(childOf<YinSiView>(mainLayer()), nullptr);
    EXPECT_EQ(count(KeloBgLayer::getInstance()), 1u);
    EXPECT_EQ(engine::AudioEngine::getInstance().getPlayCount("sound/bg.mp3"), 0);
    advanceFrames(1);
    EXPECT_EQ(count(mainLayer()), 0u);
    EXPECT_EQ(count(KeloBgLayer::getInstance()), 0u);
    EXPECT_EQ(count(KeloUiLayer::getInstance()), 0u);
    EXPECT_FALSE(audio().getCalls("stopAllEffects").empty());

    advance(0.6 - kFrame);
    EXPECT_EQ(count(mainLayer()), 0u);
    advanceFrames(1);
    EXPECT_NE(dynamic_cast<HomeView*>(mainLayer()->getUINode()), nullptr);

    advance(0.2 - kFrame);
    EXPECT_FALSE(curtain->isGridActive());
    advanceFrames(1);
    EXPECT_TRUE(curtain->isGridActive());

    // 1.5 s of dissolve and the curtain is gone: 2.6 s in all.
    advance(1.5 - kFrame);
    // From the next frame on the curtain pointer is not used, as the layer has let the curtain go
    // by then.
    EXPECT_EQ(childOf<LoadingView>(effectLayer()), curtain);
    advanceFrames(1);
    EXPECT_EQ(childOf<LoadingView>(effectLayer()), nullptr);
}

// The dissolve's full-screen picture is made between the build and the
// melt: neither beside the old scene and the build's memory nor in the
// frame that starts melting.
TEST_F(KeloScreenManagerScenesTest, TheDissolvePictureIsMadeAfterTheBuildAndBeforeTheMelt)
{
    ASSERT_TRUE(attachRenderer());
    director().setDrawsFrames(true);
    screen()->changeScene(SCENE_HOME, true);
    LoadingView* curtain = childOf<LoadingView>(effectLayer());
    ASSERT_NE(curtain, nullptr);
    advance(0.9);
    ASSERT_NE(dynamic_cast<HomeView*>(mainLayer()->getUINode()), nullptr);
    // The count of pictures goes from 0 at the build to 1 in the last frame before the melt, and
    // must still be 1 after it.
    EXPECT_EQ(curtain->getTargetAllocationCount(), 0u) << "made before the new scene was built";

    advance(0.2 - kFrame);
    EXPECT_FALSE(curtain->isGridActive());
    EXPECT_EQ(curtain->getTargetAllocationCount(), 1u);
    // The first frame reaches 1.1 and switches the grid on; the second one runs with it on.
    advanceFrames(2);
    ASSERT_TRUE(curtain->isGridActive());
    EXPECT_EQ(curtain->getTargetAllocationCount(), 1u) << "the melting frame made a picture of its own";
    advance(1.5);
}

TEST_F(KeloScreenManagerScenesTest, CurtainPurgesUnusedTexturesAtPointSix)
{
    ASSERT_TRUE(attachRenderer());
    engine::TextureCache& cache = director().getRenderer()->getTextureCache();
    screen()->changeScene(SCENE_SELECT_NOODLE, true);
    // Nothing on screen is given this texture, so it is unused when the purge comes. At 0.6 the
    // old view has been cleared and the new one is not built yet.
    ASSERT_NE(cache.addImage("logo.png"), nullptr);
    advance(0.6 - kFrame);
    EXPECT_NE(cache.getTextureForKey("logo.png"), nullptr);
    advanceFrames(1);
    EXPECT_EQ(cache.getTextureForKey("logo.png"), nullptr);
}

TEST_F(KeloScreenManagerScenesTest, WithoutCurtainTheLogoIsBuiltInTheSameFrameAndTheUiLayerStays)
{
    screen()->changeScene(SCENE_LOGO, false);
    EXPECT_EQ(childOf<LoadingView>(effectLayer()), nullptr);
    ASSERT_EQ(count(mainLayer()), 1u);
    EXPECT_NE(dynamic_cast<LogoView*>(mainLayer()->getUINode()), nullptr);
    EXPECT_EQ(count(KeloBgLayer::getInstance()), 0u);
    // The UI marker survives here, while a change with the curtain clears that layer at 0.3.
    EXPECT_EQ(count(KeloUiLayer::getInstance()), 1u);
    EXPECT_EQ(hostCalls("onAllInit"), 1);
}

TEST_F(KeloScreenManagerScenesTest, OnlyTheFirstArrivalAtHomeStartsTheMusic)
{
    screen()->changeScene(SCENE_HOME, false);
    // The first arrival leaves this flag true, and the second arrival must not play the music
    // again.
    EXPECT_TRUE(KeloData::getInstance()->getFirstHome());
    screen()->changeScene(SCENE_HOME, false);
    EXPECT_EQ(played("sound/bg.mp3"), 1);
    // The stars come on every arrival.
    EXPECT_EQ(count(effectLayer()), 1u);
}

TEST_F(KeloScreenManagerScenesTest, BannerAndInterstitialRequestsFollowTheScene)
{
    struct Case {
        CURRENTSCENE scene;
        bool banner;
        bool interstitial;
    };
    const Case cases[] = {
        {SCENE_LOGO, false, false},        {SCENE_HOME, false, false},        {SCENE_MAP, false, false},
        {SCENE_MAKE_DOUGH, true, true},    {SCENE_SELECT_NOODLE, true, false}, {SCENE_MAKE_NOODLE, true, true},
        {SCENE_TAKE_MATERIAL, true, true}, {SCENE_COOK_NOODLE, true, true},   {SCENE_MAKE_SAUCE, true, true},
        {SCENE_USE_SAUCE, true, true},     {SCENE_MAKE_DESSERT, true, true},  {SCENE_DRESS_UP, true, true},
        {SCENE_SHOW, true, false},         {SCENE_TROPHY, false, false},
    };
    for (const Case& c : cases) {
        // The host's counts add up over the rows, so each row looks at the difference its own
        // change makes.
        const int banners = hostCalls("showBanner");
        const int interstitials = hostCalls("showInterstitial");
        screen()->changeScene(c.scene, false);
        EXPECT_EQ(hostCalls("showBanner") - banners, c.banner ? 1 : 0) << "scene " << c.scene;
        EXPECT_EQ(hostCalls("showInterstitial") - interstitials, c.interstitial ? 1 : 0) << "scene " << c.scene;
        // Let the interstitial gate open again before the next case.
        advance(KeloButtonLayer::kGateSeconds);
    }
}

TEST_F(KeloScreenManagerScenesTest, NextButtonIsHiddenByTheChangeAndBackWithoutAChimeExceptWhenServing)
{
    bar()->setNextVisible(true);
    // Counted after Next is shown, so a chime from that call does not count against the scene
    // changes.
    const int chimes = played("lingling.mp3");
    // The map builds no view that could hide Next again.
    screen()->changeScene(SCENE_MAP, true);
    EXPECT_FALSE(bar()->getNextButton()->isVisible());
    advance(0.9);
    EXPECT_TRUE(bar()->getNextButton()->isVisible());
    EXPECT_TRUE(bar()->isVisible());
    // Serving leaves Next hidden after the view is built, unlike the map.
    screen()->changeScene(SCENE_SHOW, false);
    EXPECT_FALSE(bar()->getNextButton()->isVisible());
    EXPECT_EQ(played("lingling.mp3"), chimes);
}

TEST_F(KeloScreenManagerScenesTest, TheNoodleKindChoosesMachineOrMouldsAndNextStaysForTheChildToEarn)
{
    ASSERT_TRUE(attachRenderer());
    for (int kind = 1; kind <= 6; ++kind) {
        // The kind is set before the change because it decides which view the change builds: 1 to
        // 4 give MakeNoodleView, 5 and 6 Make56NoodleView.
        KeloData::getInstance()->setSelectNoodle(kind);
        screen()->changeScene(SCENE_MAKE_NOODLE, false);
        engine::Node* view = mainLayer()->getUINode();
        const bool shaped = kind == 5 || kind == 6;
        EXPECT_EQ(dynamic_cast<Make56NoodleView*>(view) != nullptr, shaped) << "kind " << kind;
        EXPECT_EQ(dynamic_cast<MakeNoodleView*>(view) != nullptr, !shaped) << "kind " << kind;
        EXPECT_FALSE(bar()->getNextButton()->isVisible()) << "kind " << kind;
    }
    for (const CURRENTSCENE scene : {SCENE_MAKE_DOUGH, SCENE_TAKE_MATERIAL}) {
        screen()->changeScene(scene, false);
        EXPECT_NE(mainLayer()->getUINode(), nullptr) << "scene " << scene;
        EXPECT_FALSE(bar()->getNextButton()->isVisible()) << "scene " << scene;
    }
    // The loop ended on SCENE_TAKE_MATERIAL, so its view is the one still up; a new order in the
    // list would break this line.
    EXPECT_NE(dynamic_cast<TakeMaterialView*>(mainLayer()->getUINode()), nullptr);
}

TEST_F(KeloScreenManagerScenesTest, UnknownScenesClearTheLayersAndBuildNothing)
{
    screen()->changeScene(static_cast<CURRENTSCENE>(99), true);
    // 1.0 lies past the build at 0.9, so an empty layer means no view was made.
    advance(1.0);
    EXPECT_EQ(count(mainLayer()), 0u);
    EXPECT_EQ(current(), 99);
}

TEST_F(KeloScreenManagerScenesTest, NothingBelowTheCurtainTakesATouch)
{
    screen()->changeScene(SCENE_HOME, true);
    // At 1.0 home is built and the melt has not begun. The tap goes to its start button, and half
    // a second later the curtain is still there, so home must neither close nor change the scene.
    advance(1.0);
    auto* home = dynamic_cast<HomeView*>(mainLayer()->getUINode());
    ASSERT_NE(home, nullptr);
    tap(home->getUINode()->getChildByName("start"));
    advance(0.5);
    EXPECT_FALSE(home->getIsClose());
    EXPECT_EQ(current(), SCENE_HOME);
}

} // namespace
