// The button bar on a launched game: the folded start, the panel and its
// music buttons, the next button's chime and the scene steps it makes, and
// the two timers the advert bridge rides on.
#include <gtest/gtest.h>

#include "app/KeloData.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "extras/PrintScreenView.h"
#include "framework/KeloSoundManager.h"
#include "framework/KeloUiLayer.h"
#include "tests/app/FlowTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// Starts each test from a launched game in the dough scene with the bar folded. Tests that count
// sounds or effects compare with a number taken beforehand, because the launch may already have
// added some.
class KeloButtonLayerTest : public flowtest::FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        launch(true);
        // A cooking scene, so the bar is on screen.
        screen()->changeScene(SCENE_MAKE_DOUGH, false);
        advance(1);
    }
    // A place of the panel, in the panel menu's coordinates.
    engine::Vec2 place(float columns, float rows) const
    {
        // The unit is the bar's own step, so the expected places follow whatever scale the bar
        // uses: place(0, -2) is {0, -2 * step}, two steps below the gear.
        const float step = bar()->getStep();
        return {columns * step, rows * step};
    }
    static void expectAt(engine::Node* node, const engine::Vec2& at)
    {
        EXPECT_NEAR(node->getPositionX(), at.x, 0.01) << node->getName();
        EXPECT_NEAR(node->getPositionY(), at.y, 0.01) << node->getName();
    }
};

// The bar on its own, before any scene change has touched it.
class KeloButtonLayerAloneTest : public flowtest::FlowFixture {};

TEST_F(KeloButtonLayerAloneTest, StartsFoldedWithOneClickAndTheGearInTheTopLeftCorner)
{
    engine::Scene* scene = runEmptyScene();
    KeloButtonLayer* fresh = KeloButtonLayer::getInstance();
    ASSERT_NE(fresh, nullptr);
    // Making the bar already plays one click, before it belongs to any scene.
    EXPECT_EQ(played("click_btn.mp3"), 1);
    scene->addChild(fresh);
    advance(0.5);
    EXPECT_TRUE(fresh->getGearButton()->isVisible());
    EXPECT_FALSE(fresh->getCloseButton()->isVisible());
    // Folded means hidden and also gathered at the menu's origin, so a button that is only
    // invisible but still at its open place fails here.
    for (engine::MenuItem* item : {fresh->getHomeButton(), fresh->getMusicOnButton(), fresh->getMusicOffButton(),
                                   fresh->getSaveButton(), fresh->getCommentButton()}) {
        EXPECT_FALSE(item->isVisible()) << item->getName();
        EXPECT_NEAR(item->getPositionX(), 0, 0.01) << item->getName();
        EXPECT_NEAR(item->getPositionY(), 0, 0.01) << item->getName();
    }
    // World coordinates are needed because the buttons sit inside menus, while the corners belong
    // to the window.
    const engine::Vec2 gear = fresh->getGearButton()->convertToWorldSpaceAR({0, 0});
    const engine::Vec2 next = fresh->getNextButton()->convertToWorldSpaceAR({0, 0});
    EXPECT_LT(gear.x, kWinWidth / 4);
    EXPECT_GT(gear.y, kWinHeight * 3 / 4);
    EXPECT_GT(next.x, kWinWidth * 3 / 4);
    const engine::MenuItem* nextItem = fresh->getNextButton();
    // The button's centre stays half its width plus the gap away from the right edge, and both
    // parts are scaled. With a width of 100 the offset is (50 + kGap) times the scale.
    const float nextOffset = (nextItem->getContentSize().width * 0.5f + KeloButtonLayer::kGap) *
                             KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024);
    EXPECT_NEAR(nextItem->getPositionX(), kWinWidth - nextOffset, 0.01);
    ASSERT_NE(fresh->getChildByName("cc_node"), nullptr);
}

TEST_F(KeloButtonLayerTest, OpeningWithMusicOffShowsMusicOffAndTappingItTurnsMusicOn)
{
    // Sound is turned off before the panel opens, since the opening is what chooses which of the
    // two music buttons to show.
    KeloSoundManager::getInstance()->onStopSound();
    tap(bar()->getGearButton());
    // Half a second lets the buttons reach their places; compared earlier, they could still be on
    // the way.
    advance(0.5);
    EXPECT_TRUE(bar()->getCloseButton()->isVisible());
    EXPECT_FALSE(bar()->getGearButton()->isVisible());
    EXPECT_TRUE(bar()->getMusicOffButton()->isVisible());
    EXPECT_FALSE(bar()->getMusicOnButton()->isVisible());
    // Home opens to the right of the gear, the others go downwards in a column, one step apart.
    expectAt(bar()->getHomeButton(), place(1, 0));
    expectAt(bar()->getMusicOffButton(), place(0, -1));
    expectAt(bar()->getSaveButton(), place(0, -2));
    expectAt(bar()->getCommentButton(), place(0, -3));

    tap(bar()->getMusicOffButton());
    EXPECT_TRUE(KeloSoundManager::getInstance()->getIsSoundOn());
    EXPECT_TRUE(bar()->getMusicOnButton()->isVisible());
    EXPECT_FALSE(bar()->getMusicOffButton()->isVisible());
}

TEST_F(KeloButtonLayerTest, ATapOutsideTheOpenPanelOnlyFoldsIt)
{
    tap(bar()->getGearButton());
    advance(0.5);
    // Holds the number of the current scene, not a count. It must be the same after the tap, which
    // shows that the tap did nothing beyond folding the panel.
    const int nexts = static_cast<int>(current());
    touchDown({kWinWidth / 2, kWinHeight / 2});
    touchUp({kWinWidth / 2, kWinHeight / 2});
    advance(0.5);
    EXPECT_FALSE(bar()->getCloseButton()->isVisible());
    EXPECT_TRUE(bar()->getGearButton()->isVisible());
    EXPECT_FALSE(bar()->getHomeButton()->isVisible());
    EXPECT_EQ(static_cast<int>(current()), nexts);
    // Folded, the bar lets touches through.
    engine::EventListenerTouchOneByOne* probe = engine::EventListenerTouchOneByOne::create();
    bool reached = false;
    // Sets the flag and returns true in one expression, so the probe also claims the touch it
    // hears.
    probe->onTouchBegan = [&reached](engine::Touch*, engine::Event*) { return reached = true; };
    events().addEventListenerWithFixedPriority(probe, 1);
    touchDown({kWinWidth / 2, kWinHeight / 2});
    touchUp({kWinWidth / 2, kWinHeight / 2});
    // The callback refers to the local variable reached, so the probe has to be unregistered
    // before the test returns.
    events().removeEventListener(probe);
    EXPECT_TRUE(reached);
}

TEST_F(KeloButtonLayerTest, NextChimesOnceHoweverOftenItIsShown)
{
    // Hiding the button first makes the next call a real change from hidden to shown, whatever the
    // scene had left. The two counts are taken after it, so they cover just the two calls that
    // show it.
    bar()->setNextVisible(false);
    const int chimes = played("lingling.mp3");
    const size_t effects = effectLayer()->getChildrenCount();
    bar()->setNextVisible(true);
    bar()->setNextVisible(true);
    EXPECT_EQ(played("lingling.mp3") - chimes, 1);
    // The chime comes with one new child on the effect layer, and the second call must not add
    // another.
    EXPECT_EQ(effectLayer()->getChildrenCount(), effects + 1);
    EXPECT_TRUE(bar()->getNextButton()->isVisible());
}

TEST_F(KeloButtonLayerTest, NextStepsThroughTheCookingScenesAndHidesWhenServing)
{
    // The step views hide and show the button themselves (the noodle
    // choice hides it until a shape is picked), so the bar's own step is
    // driven through its call-back here.
    for (int scene = SCENE_MAKE_DOUGH; scene <= SCENE_DRESS_UP; ++scene) {
        // Each round sets its scene itself, so a wrong step in one round does not carry over into
        // the next. The check against scene + 1 relies on the cooking scenes having consecutive
        // numbers, with SCENE_SHOW right after SCENE_DRESS_UP.
        screen()->changeScene(static_cast<CURRENTSCENE>(scene), false);
        bar()->onNext(bar()->getNextButton());
        EXPECT_EQ(current(), scene + 1);
        advance(1);
    }
    EXPECT_EQ(current(), SCENE_SHOW);
    EXPECT_FALSE(bar()->getNextButton()->isVisible());
    // Outside the cooking scenes next only clicks.
    const int clicks = played("click_btn.mp3");
    // A null sender is accepted here, so onNext must not rely on the item it is given.
    bar()->onNext(nullptr);
    EXPECT_EQ(current(), SCENE_SHOW);
    EXPECT_EQ(played("click_btn.mp3") - clicks, 1);
}

TEST_F(KeloButtonLayerTest, HomeButtonFoldsThePanelAndGoesHome)
{
    tap(bar()->getGearButton());
    advance(0.5);
    tap(bar()->getHomeButton());
    EXPECT_EQ(current(), SCENE_HOME);
    advance(1);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_FALSE(bar()->getCloseButton()->isVisible());
}

TEST_F(KeloButtonLayerTest, InterstitialGateLetsOneRequestThroughEveryTenSeconds)
{
    advance(KeloButtonLayer::kGateSeconds); // the launch's own request
    struct Ask {
        double after;
        bool answer;
    };
    // The waits add up to requests at 0, 5, 10, 19.9 and 20 seconds. The one refused at 5 must not
    // restart the wait, or the one at 10 would be refused too; the one granted at 10 does restart
    // it, so 19.9 is too early and 20 is not.
    const Ask asks[] = {{0, true}, {5, false}, {5, true}, {9.9, false}, {0.1, true}};
    for (const Ask& ask : asks) {
        advance(ask.after);
        EXPECT_EQ(bar()->getCanBeShowFull(), ask.answer) << "after " << ask.after;
    }
}

// The timers run on the bar's child cc_node, so removing that child stops them. The next request
// has to notice this, log it and put a new node in place, otherwise the gate would close once and
// never open again.
TEST_F(KeloButtonLayerTest, TimersGoOnWhenTheirNodeWasTakenAway)
{
    advance(KeloButtonLayer::kGateSeconds);
    engine::Node* old = bar()->getChildByName("cc_node");
    ASSERT_NE(old, nullptr);
    old->removeFromParent();
    advanceFrames(1);

    testsupport::LogCapture log;
    EXPECT_TRUE(bar()->getCanBeShowFull());
    EXPECT_TRUE(log.contains("timer node was taken away"));
    EXPECT_NE(bar()->getChildByName("cc_node"), nullptr);
    advance(KeloButtonLayer::kGateSeconds);
    EXPECT_TRUE(bar()->getCanBeShowFull()) << "the gate reopens on the new node";
}

TEST_F(KeloButtonLayerTest, BannerPauseEndsAfterOneHundredTwentySeconds)
{
    // The flag lives in KeloData, and the call on the bar starts the countdown that clears it.
    // Both are needed to begin a pause.
    KeloData::getInstance()->setBannerClose(true);
    bar()->setBannerClose();
    // Stops one frame short of the end, so the two checks pin the end of the pause to a single
    // frame.
    advance(KeloButtonLayer::kBannerPauseSeconds - kFrame);
    EXPECT_TRUE(KeloData::getInstance()->getBannerClose());
    advanceFrames(1);
    EXPECT_FALSE(KeloData::getInstance()->getBannerClose());
}

TEST_F(KeloButtonLayerTest, CommentAsksTheHost)
{
    tap(bar()->getGearButton());
    advance(0.5);
    tap(bar()->getCommentButton());
    EXPECT_EQ(hostCalls("showCommon"), 1);
}

TEST_F(KeloButtonLayerTest, QuickTapsOnSaveOrCommentLeaveThemAtTheFitScaleForGood)
{
    // A pop that took the button's present size as its resting size would, when started during
    // another pop, leave the button at a wrong scale for good. The test overlaps several pops and
    // then expects the exact fit scale.
    const float fit = screen()->getScreenSmallScale(680, 1024);
    tap(bar()->getGearButton());
    advance(0.5);
    // Each tap on save opens the screenshot panel, closed again at once, so
    // the next tap reaches the bar while the last pop is still running.
    for (int i = 0; i < 3; ++i) {
        tap(bar()->getSaveButton());
        // Found anew in each round, because every tap on save opens its own panel. The assert must
        // be fatal, as the panel is used right after it.
        auto* panel = childOf<PrintScreenView>(KeloUiLayer::getInstance());
        ASSERT_NE(panel, nullptr) << "tap " << i;
        tap(panel->getPart("close"));
        tap(bar()->getCommentButton());
        advance(0.1);
    }
    advance(1);
    EXPECT_FLOAT_EQ(bar()->getSaveButton()->getScale(), fit);
    EXPECT_FLOAT_EQ(bar()->getCommentButton()->getScale(), fit);
    // Home was not tapped, so it serves as the measure for the two buttons that were.
    EXPECT_FLOAT_EQ(bar()->getHomeButton()->getScale(), fit);
    // Folded and opened again, still the size of the others.
    tap(bar()->getCloseButton());
    advance(1);
    tap(bar()->getGearButton());
    advance(1);
    EXPECT_FLOAT_EQ(bar()->getSaveButton()->getScale(), fit);
    EXPECT_TRUE(bar()->getSaveButton()->isVisible());
}

} // namespace
