// The banner strip and its host reports: no banner before the cooking
// scenes, the main layer lifted by the strip only while a banner is wanted,
// and the 120-second pause after the player closed it.
#include <gtest/gtest.h>

#include "app/KeloData.h"
#include "tests/app/FlowTestSupport.h"

namespace {

class KeloSDKManagerAdsTest : public flowtest::FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        // The 15-unit margin is added to this answer, so "85" gives the lift of 100 expected
        // below.
        answerHost("getBannerHeight", "85");
        launch(true);
    }
    // Looks the node up in the scene running at the moment of the call, so it stays right after a
    // scene change. stripShown uses the result unchecked: both nodes must exist in that scene.
    static engine::Node* placeholder(const char* name)
    {
        return director().getRunningScene()->getChildByName(name);
    }
    static bool stripShown() { return placeholder("banner_bg")->isVisible() && placeholder("__ads")->isVisible(); }
};

TEST_F(KeloSDKManagerAdsTest, NoBannerIsAskedForBeforeTheCookingScenes)
{
    for (CURRENTSCENE scene : {SCENE_NONE, SCENE_LOGO, SCENE_HOME, SCENE_MAP}) {
        // Written straight to the field, so no scene-change code runs. The loaded flag is raised
        // next, so a missing banner cannot be the reason that nothing is shown.
        screen()->currentScene = scene;
        KeloData::getInstance()->setBannerSuccess(true);
        KeloSDKManager::showBanner();
        EXPECT_EQ(hostCalls("showBanner"), 0) << "scene " << scene;
        EXPECT_FALSE(KeloData::getInstance()->getBannerVisible());
        EXPECT_FLOAT_EQ(mainLayer()->getPositionY(), 0);
    }
}

TEST_F(KeloSDKManagerAdsTest, ALoadedBannerLiftsTheMainLayerOnlyWhileOneIsWanted)
{
    // Loaded while nothing wants it: only remembered.
    KeloSDKManager::onBannerSuccess();
    EXPECT_FLOAT_EQ(mainLayer()->getPositionY(), 0);
    EXPECT_FALSE(stripShown());

    // Entering a cooking scene makes the request by itself, and the earlier load report is enough
    // to lift the layer at once, without a second report.
    screen()->changeScene(SCENE_MAKE_DOUGH, false);
    EXPECT_EQ(hostCalls("showBanner"), 1);
    EXPECT_FLOAT_EQ(mainLayer()->getPositionY(), 100);
    EXPECT_TRUE(stripShown());

    KeloSDKManager::hideBanner();
    EXPECT_FLOAT_EQ(mainLayer()->getPositionY(), 0);
    EXPECT_FALSE(stripShown());
    // A load report that arrives after hiding must not lift the layer again.
    KeloSDKManager::onBannerSuccess();
    EXPECT_FLOAT_EQ(mainLayer()->getPositionY(), 0);
}

TEST_F(KeloSDKManagerAdsTest, MissingHeightMethodGivesAFifteenUnitStrip)
{
    // Taken away after launch, so the height asked for later finds no method and the margin of 15
    // is all that remains.
    removeHost("getBannerHeight");
    screen()->changeScene(SCENE_MAKE_DOUGH, false);
    KeloSDKManager::onBannerSuccess();
    EXPECT_FLOAT_EQ(mainLayer()->getPositionY(), 15);
}

TEST_F(KeloSDKManagerAdsTest, ClosedBannerStaysAwayForOneHundredTwentySeconds)
{
    screen()->changeScene(SCENE_MAKE_DOUGH, false);
    KeloSDKManager::onBannerSuccess();
    KeloSDKManager::onBannerClose();
    EXPECT_FALSE(stripShown());
    EXPECT_FLOAT_EQ(mainLayer()->getPositionY(), 0);
    EXPECT_FALSE(KeloData::getInstance()->getBannerSuccess());

    // Entering the scene has already sent a request, so the checks compare with this count instead
    // of zero.
    const int asked = hostCalls("showBanner");
    advance(119);
    KeloSDKManager::showBanner();
    EXPECT_EQ(hostCalls("showBanner"), asked);
    advance(1);
    // Nothing brings it back by itself; the next request does.
    EXPECT_EQ(hostCalls("showBanner"), asked);
    // The clock now stands at 119 + 1 = 120 seconds after the close. The request goes through, so
    // the pause covers times below 120 and not 120 itself.
    KeloSDKManager::showBanner();
    EXPECT_EQ(hostCalls("showBanner"), asked + 1);
}

TEST_F(KeloSDKManagerAdsTest, TwoCookingScenesWithinTenSecondsAskForOneInterstitial)
{
    advance(KeloButtonLayer::kGateSeconds);
    KeloData::getInstance()->setInterstitialSuccess(true);
    screen()->changeScene(SCENE_MAKE_DOUGH, false);
    // The first scene's request uses up the load report. Five seconds later the second scene adds
    // no request, so the total stays at 1.
    EXPECT_FALSE(KeloData::getInstance()->getInterstitialSuccess());
    advance(5);
    screen()->changeScene(SCENE_MAKE_NOODLE, false);
    EXPECT_EQ(hostCalls("showInterstitial"), 1);
}

} // namespace
