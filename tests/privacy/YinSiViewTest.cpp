// The first-run consent dialog: deaf while it pops in, agree leads to the
// splash and the logo once, disagree asks the host to end the app.
#include <gtest/gtest.h>

#include "app/LogoView.h"
#include "privacy/YinSiView.h"
#include "tests/app/FlowTestSupport.h"

namespace {

// Drives the consent dialog in a launched app and checks what each button leaves behind in
// settings, sounds, host calls and the current scene. Set-up keeps the dialog and its panel as
// plain pointers, and the tests find the buttons on that panel by name. Game time moves only when
// a test advances it, so a test that wants a button to work first plays out the pop-in. Once agree
// has led to the logo, the main layer holds another view, so the two pointers serve only up to
// that point.
class YinSiViewTest : public flowtest::FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        launch(false);
        // The cast gives null when the launch ended on any other view; the assertion then fails
        // set-up and the test body is not run.
        dialog = dynamic_cast<YinSiView*>(mainLayer()->getUINode());
        ASSERT_NE(dialog, nullptr);
        panel = dialog->getUINode()->getChildByName("di");
        ASSERT_NE(panel, nullptr);
    }
    engine::Node* button(const char* name) const { return panel->getChildByName(name); }

    YinSiView* dialog = nullptr;
    engine::Node* panel = nullptr;
};

TEST_F(YinSiViewTest, OpensOnAnEmptyScreenWithTheBarHiddenAndThePanelCentred)
{
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_EQ(played("yinsizhengce_res/tanchukuang.mp3"), 1);
    advance(YinSiView::kPopInSeconds);
    EXPECT_TRUE(dialog->isReady());
    const engine::Vec2 centre = panel->convertToWorldSpaceAR({0, 0});
    EXPECT_NEAR(centre.x, kWinWidth / 2, 0.5);
    EXPECT_NEAR(centre.y, kWinHeight / 2, 0.5);
}

TEST_F(YinSiViewTest, TapsDuringThePopInAreSwallowedAndIgnored)
{
    // This must stay shorter than kPopInSeconds, or the tap below would count as consent.
    advance(0.25);
    bool reached = false;
    engine::EventListenerTouchOneByOne* behind = engine::EventListenerTouchOneByOne::create();
    // The assignment's value is also the return value, so the listener records the touch and
    // claims it.
    behind->onTouchBegan = [&reached](engine::Touch*, engine::Event*) { return reached = true; };
    events().addEventListenerWithFixedPriority(behind, 1);
    tap(button("agree"));
    // The listener holds a reference to the local flag, so it goes before the flag does.
    events().removeEventListener(behind);
    EXPECT_FALSE(reached);
    EXPECT_FALSE(settings().getBoolForKey(YinSiView::kAgreeKey));
    // Playing on past the pop-in shows that the early tap was dropped, not kept for later.
    advance(1);
    EXPECT_EQ(current(), SCENE_NONE);
}

TEST_F(YinSiViewTest, AgreeStoresConsentAsksForTheSplashAndStartsTheLogoOnce)
{
    advance(YinSiView::kPopInSeconds);
    tap(button("agree"));
    EXPECT_TRUE(settings().getBoolForKey(YinSiView::kAgreeKey));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(played("yinsizhengce_res/tanjinkuang.mp3"), 1);
    // One frame is enough for the splash request, while onAllInit has to wait until the dialog has
    // left.
    advanceFrames(1);
    EXPECT_EQ(hostCalls("showSplash"), 1);
    EXPECT_EQ(hostCalls("onAllInit"), 0);
    // A second tap on the hidden panel does nothing.
    tap(button("agree"));
    advance(YinSiView::kLeaveSeconds);
    EXPECT_EQ(current(), SCENE_LOGO);
    EXPECT_NE(dynamic_cast<LogoView*>(mainLayer()->getUINode()), nullptr);
    EXPECT_EQ(mainLayer()->getChildrenCount(), 1u);
    // Still one call each after two taps, so the second tap started nothing.
    EXPECT_EQ(hostCalls("showSplash"), 1);
    EXPECT_EQ(hostCalls("onAllInit"), 1);
    EXPECT_FALSE(bar()->isVisible());
}

TEST_F(YinSiViewTest, DisagreeEndsTheAppAndStoresNothing)
{
    advance(YinSiView::kPopInSeconds);
    tap(button("disagree"));
    EXPECT_EQ(hostCalls("onExit"), 1);
    // hasKey also catches a stored false, which getBoolForKey could not tell from a missing key.
    EXPECT_FALSE(settings().hasKey(YinSiView::kAgreeKey));
    // A host that cannot end the app leaves the dialog up.
    removeHost("onExit");
    tap(button("disagree"));
    EXPECT_EQ(mainLayer()->getUINode(), dialog);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(YinSiViewTest, BackKeyDoesNothingBeforeConsent)
{
    advance(YinSiView::kPopInSeconds);
    back();
    advance(0.5);
    engine::Scene* root = director().getRunningScene();
    // The exact count catches a view of any name that the back key might add to the scene.
    EXPECT_EQ(root->getChildrenCount(), 8u);
    EXPECT_EQ(root->getChildByName("tuichu_view"), nullptr);
    EXPECT_EQ(mainLayer()->getUINode(), dialog);
    EXPECT_EQ(current(), SCENE_NONE);
}

TEST_F(YinSiViewTest, NextStartGoesStraightToTheSplashAndTheLogo)
{
    advance(YinSiView::kPopInSeconds);
    tap(button("agree"));
    advance(1);
    simulateRestart();
    // Calls of the first launch are forgotten, so the front entry below belongs to the second one.
    hostOrder.clear();
    for (const char* name : {"showSplash", "onAllInit", "hideBanner"})
        answerHost(name, "");
    AppDelegate again;
    ASSERT_TRUE(again.applicationDidFinishLaunching());
    EXPECT_EQ(hostOrder.front(), "showSplash");
    // No time is advanced after the launch, so the logo must be up as soon as it returns.
    EXPECT_EQ(current(), SCENE_LOGO);
    EXPECT_EQ(childOf<YinSiView>(mainLayer()), nullptr);
}

} // namespace
