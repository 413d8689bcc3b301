/*
 * Checks how the UI layer adds and removes panels that may hide the banner, and that the layer
 * leaves touches to others. The fixture places the singleton layer in an empty running scene
 * before each test. The banner-wanted flag in KeloData must be set before a panel is added, since
 * adding is the moment the layer records whether it hid a banner.
 */
#include <gtest/gtest.h>

#include "app/KeloData.h"
#include "engine/scene/Scene.h"
#include "framework/KeloBaseView.h"
#include "framework/KeloUiLayer.h"
#include "tests/support/GameTestFixture.h"

namespace {

class UiLayerTest : public testsupport::GameTestFixture {
protected:
    void SetUp() override
    {
        GameTestFixture::SetUp();
        runEmptyScene()->addChild(KeloUiLayer::getInstance());
    }
    KeloUiLayer* layer() { return KeloUiLayer::getInstance(); }
};

TEST_F(UiLayerTest, PanelWithoutAWantedBannerLeavesTheBannerAlone)
{
    KeloData::getInstance()->setBannerVisible(false);
    KeloBaseView* panel = KeloBaseView::create();
    layer()->addHideBannerUI(panel);
    EXPECT_EQ(panel->getParent(), layer());
    EXPECT_FALSE(layer()->getHiddenBanner());
    layer()->removeHideBannerUI(panel);
    EXPECT_EQ(layer()->getChildrenCount(), 0u);
    EXPECT_FALSE(KeloData::getInstance()->getBannerVisible()) << "no banner asked for on the way out";
}

TEST_F(UiLayerTest, PanelRemembersThatItHidTheBannerUntilTheNextPanel)
{
    KeloData::getInstance()->setBannerVisible(true);
    KeloBaseView* panel = KeloBaseView::create();
    layer()->addHideBannerUI(panel);
    EXPECT_TRUE(layer()->getHiddenBanner());
    layer()->removeHideBannerUI(panel);
    EXPECT_TRUE(layer()->getHiddenBanner()) << "kept until the next addHideBannerUI";

    KeloData::getInstance()->setBannerVisible(false);
    layer()->addHideBannerUI(KeloBaseView::create());
    // Adding a panel writes the record anew: with no banner wanted, the second panel replaces the
    // true left by the first.
    EXPECT_FALSE(layer()->getHiddenBanner());
}

TEST_F(UiLayerTest, LayerItselfClaimsNoTouch)
{
    layer()->addSUINode(KeloBaseView::create(), ADD_UI_SCALE);
    // The direct call checks the answer itself; the simulated touch below checks that the listener
    // holds no claim after real dispatch.
    EXPECT_FALSE(layer()->onTouchBegan(nullptr, nullptr));
    touchDown({10, 10});
    EXPECT_FALSE(layer()->getTouchListener()->hasClaimed(0));
}

} // namespace
