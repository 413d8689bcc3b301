// The customer-service button in the home screen's upper left corner (below
// a notch) and its panel: modal from the moment it is added, closed once
// however often close is released.
#include <gtest/gtest.h>

#include "app/HomeView.h"
#include "extras/KeFuBtnView.h"
#include "extras/KeFuView.h"
#include "framework/KeloUiLayer.h"
#include "tests/app/FlowTestSupport.h"

namespace {

class KeFuViewTest : public flowtest::FlowFixture {
protected:
    KeFuBtnView* goHome()
    {
        launch(true);
        screen()->changeScene(SCENE_HOME, false);
        home = dynamic_cast<HomeView*>(mainLayer()->getUINode());
        return home ? childOf<KeFuBtnView>(home) : nullptr;
    }
    static KeFuView* panel() { return childOf<KeFuView>(KeloUiLayer::getInstance()); }
    static int panels()
    {
        int count = 0;
        for (engine::Node* child : KeloUiLayer::getInstance()->getChildren())
            count += dynamic_cast<KeFuView*>(child) != nullptr;
        return count;
    }

    HomeView* home = nullptr;
};

TEST_F(KeFuViewTest, TheButtonOpensOnePanelThatSwallowsEveryTouchWhileItPopsIn)
{
    KeFuBtnView* button = goHome();
    ASSERT_NE(button, nullptr);
    tap(button->getButton());
    ASSERT_NE(panel(), nullptr);
    // Popping in: a second tap on the button and one on start reach nothing.
    advance(0.1);
    tap(button->getButton());
    tap(home->getUINode()->getChildByName("start"));
    advance(1);
    EXPECT_EQ(panels(), 1);
    EXPECT_EQ(current(), SCENE_HOME);
    // On the panel, beside close: nothing happens.
    tap(panel()->getUINode()->getChildByName("di"));
    advance(1);
    EXPECT_EQ(panels(), 1);
}

TEST_F(KeFuViewTest, TwoQuickReleasesOnCloseRemoveThePanelOnceAndHomeWorksAgain)
{
    KeFuBtnView* button = goHome();
    ASSERT_NE(button, nullptr);
    tap(button->getButton());
    advance(0.6);
    KeFuView* open = panel();
    ASSERT_NE(open, nullptr);
    engine::Node* close = open->getCloseButton();
    tap(close);
    advanceFrames(3);
    // Still shrinking, still modal: the second release does nothing more.
    ASSERT_EQ(panel(), open);
    tap(close);
    tap(home->getUINode()->getChildByName("start"));
    EXPECT_EQ(current(), SCENE_HOME);
    advance(0.5);
    EXPECT_EQ(panels(), 0);
    EXPECT_EQ(current(), SCENE_HOME);
    tap(home->getUINode()->getChildByName("start"));
    advance(0.3);
    EXPECT_EQ(current(), SCENE_MAKE_DOUGH);
}

TEST_F(KeFuViewTest, TheButtonSitsInTheCornerOrBelowTheNotch)
{
    struct Case {
        float notch;
    };
    float cornerTop = 0;
    for (const Case c : {Case{0}, Case{90}}) {
        SCOPED_TRACE(c.notch);
        simulateRestart();
        director().getOpenGLView()->setSafeAreaInsets(c.notch, 0, 0, 0);
        KeFuBtnView* button = goHome();
        ASSERT_NE(button, nullptr);
        engine::Node* picture = button->getButton();
        const engine::Rect box = picture->getParent()->getNodeToWorldTransform().apply(picture->getBoundingBox());
        EXPECT_GT(box.getMinX(), 0);
        EXPECT_LT(box.getMaxY(), kWinHeight - c.notch);
        // At least 90 x 90 design units at the fit scale.
        const float fit = screen()->getScreenSmallScale(680, 1024);
        EXPECT_GE(box.size.width / fit, 90);
        EXPECT_GE(box.size.height / fit, 90);
        if (c.notch == 0)
            cornerTop = box.getMaxY();
        else
            EXPECT_NEAR(box.getMaxY(), cornerTop - c.notch, 0.5);
    }
}

} // namespace
