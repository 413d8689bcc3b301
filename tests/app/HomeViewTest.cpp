// The logo's half second, and the home screen: the blinking girl, the
// title's wiggle, and the start button that leads on exactly once.
#include <gtest/gtest.h>

#include "app/HomeView.h"
#include "app/LoadingView.h"
#include "app/LogoView.h"
#include "steps/noodle/MakeDoughView.h"
#include "tests/app/FlowTestSupport.h"

namespace {

// Checks the logo and home screens on a launched game by moving time in exact amounts and reading
// the scene number, node states and sound counts in between. All tests but the logo's begin with
// goHome(), which skips the curtain so that the view stands at time zero and its animations can be
// timed from there. It yields null if the main layer's UI node is not a HomeView. part() then
// finds the pieces of the view by name.
class HomeViewTest : public flowtest::FlowFixture {
protected:
    // Launched with consent and moved straight to home without a curtain.
    HomeView* goHome()
    {
        launch(true);
        screen()->changeScene(SCENE_HOME, false);
        return dynamic_cast<HomeView*>(mainLayer()->getUINode());
    }
    static engine::Node* part(HomeView* home, const char* name) { return home->getUINode()->getChildByName(name); }
};

TEST_F(HomeViewTest, LogoLeadsHomeBehindTheCurtainAfterHalfASecond)
{
    launch(true);
    // Stops one frame short, so that the single frame below is the one that has to change the
    // scene.
    advance(0.5 - kFrame);
    EXPECT_EQ(current(), SCENE_LOGO);
    advanceFrames(1);
    EXPECT_EQ(current(), SCENE_HOME);
    EXPECT_NE(childOf<LoadingView>(effectLayer()), nullptr);
    advance(0.9);
    EXPECT_NE(dynamic_cast<HomeView*>(mainLayer()->getUINode()), nullptr);
    EXPECT_FALSE(bar()->isVisible());
}

TEST_F(HomeViewTest, BuildsWithTheCommentHiddenAndStartLowered)
{
    HomeView* home = goHome();
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->getUIBgNode(), nullptr);
    EXPECT_FALSE(part(home, "common")->isVisible());
    EXPECT_FLOAT_EQ(part(home, "start")->getPositionY(), HomeView::kStartY);
}

TEST_F(HomeViewTest, GirlBlinksForATenthEveryTwoPointOneSeconds)
{
    HomeView* home = goHome();
    engine::Node* girl = part(home, "ren");
    engine::Node* lids = girl->getChildByName("yanpi");
    engine::Node* eyes = girl->getChildByName("yanjing");
    // The lids are shut from 2.0 to 2.1 s and again from 4.1 to 4.2 s. The moments lie 0.05 s to
    // either side of the changes, so a frame of rounding cannot tip a check.
    struct Moment {
        double at;
        bool closed;
    };
    // Times from the build; each row advances to the next moment.
    const Moment moments[] = {{0, false}, {1.95, false}, {2.05, true}, {2.15, false}, {4.05, false}, {4.15, true},
                              {4.25, false}};
    double now = 0;
    for (const Moment& m : moments) {
        advance(m.at - now);
        now = m.at;
        EXPECT_EQ(lids->isVisible(), m.closed) << "at " << m.at;
        EXPECT_EQ(eyes->isVisible(), !m.closed) << "at " << m.at;
    }
}

TEST_F(HomeViewTest, TitleDropsInAndWigglesFromFiveSeconds)
{
    HomeView* home = goHome();
    engine::Node* title = part(home, "title");
    // Must be read before time moves, while the title still hangs kTitleDrop above its resting
    // place.
    const float resting = title->getPositionY() - HomeView::kTitleDrop;
    advance(0.8);
    EXPECT_FLOAT_EQ(title->getScaleX(), 1);
    EXPECT_FLOAT_EQ(title->getPositionY(), resting);
    advance(5.0 - 0.8);
    EXPECT_NEAR(title->getRotation(), 0, 0.01);
    advance(0.1);
    EXPECT_NEAR(title->getRotation(), -20, 0.01);
    advance(0.3);
    EXPECT_NEAR(title->getRotation(), 0, 0.01);
    // The next wiggle comes 5.4 s after the first one began.
    advance(5.1);
    // The clock stands at 5.0 + 0.1 + 0.3 + 5.1 = 10.5 s, which is 0.1 s into the wiggle that
    // began at 5.0 + 5.4 = 10.4 s.
    EXPECT_NEAR(title->getRotation(), -20, 0.01);
}

TEST_F(HomeViewTest, TappingStartTwiceChangesSceneOnce)
{
    HomeView* home = goHome();
    engine::Node* start = part(home, "start");
    // Taken as a baseline, so that only the clicks of this test are counted.
    const int clicks = played("click_btn.mp3");
    tap(start);
    tap(start);
    EXPECT_TRUE(home->getIsClose());
    EXPECT_EQ(played("click_btn.mp3") - clicks, 1);
    EXPECT_EQ(start->getActionByTag(HomeView::kStartPulseTag), nullptr);
    // The change comes 0.2 s after the tap, and the second tap fell inside that wait. One frame
    // short of it, home is still current.
    advance(0.2 - kFrame);
    EXPECT_EQ(current(), SCENE_HOME);
    advanceFrames(1);
    EXPECT_EQ(current(), SCENE_MAKE_DOUGH);
    // A second scene change would show as a second curtain even though the scene number would be
    // the same.
    int curtains = 0;
    for (engine::Node* child : effectLayer()->getChildren())
        curtains += dynamic_cast<LoadingView*>(child) ? 1 : 0;
    EXPECT_EQ(curtains, 1);
    // Behind the curtain: the make-dough view, with the bar.
    advance(1.0);
    ASSERT_EQ(mainLayer()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<MakeDoughView*>(mainLayer()->getChildren()[0]), nullptr);
    EXPECT_TRUE(bar()->isVisible());
}

TEST_F(HomeViewTest, ATouchBesideStartIsNotTaken)
{
    HomeView* home = goHome();
    touchDown({5, 5});
    touchUp({5, 5});
    // Longer than the 0.2 s the start button waits, so a tap taken by mistake would have changed
    // the scene.
    advance(0.5);
    EXPECT_FALSE(home->getIsClose());
    EXPECT_EQ(current(), SCENE_HOME);
}

} // namespace
