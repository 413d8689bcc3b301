// The rating prompt: every third arrival at the noodle choice shows the
// dialog until it is confirmed, the count starts again with every start of
// the app, the dialog takes every touch, and the home screen's badge opens
// the store page on every tap.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/HomeView.h"
#include "extras/PingFenManager.h"
#include "extras/PingFenView.h"
#include "extras/RateUsView.h"
#include "tests/app/FlowTestSupport.h"

namespace {

class PingFenTest : public flowtest::FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        answerHost("onCommon", "");
        launch(true);
    }

    // The noodle choice built at once, as the scene manager does it.
    void arrive() { screen()->changeScene(SCENE_SELECT_NOODLE, false); }
    PingFenView* dialog() { return childOf<PingFenView>(effectLayer()); }

    // A new process on the same device, launched again.
    void restart()
    {
        simulateRestart();
        launches.push_back(std::make_unique<AppDelegate>());
        ASSERT_TRUE(launches.back()->applicationDidFinishLaunching());
    }

    std::vector<std::unique_ptr<AppDelegate>> launches;
};

// Each step of a case: 'a' arrive at the noodle choice, 'r' restart the
// app, 'q' confirm, 'x' cancel, 'c' the close corner. After each arrival
// the dialog must be up exactly when the expectation says '+'.
struct ArrivalCase {
    const char* steps;
    const char* shown; // one '+' or '-' per 'a'
    bool rated;
};

TEST_F(PingFenTest, EveryThirdArrivalShowsTheDialogUntilItIsConfirmed)
{
    const std::vector<ArrivalCase> cases = {
        {"aaa", "--+", false},
        {"aaaaaaaaa", "--+--+--+", false},
        // The count lives in memory: a restart begins again at nothing.
        {"aaraaa", "----+", false},
        {"aaaxaaa", "--+--+", false},
        {"aaacaaa", "--+--+", false},
        // Confirmed once: never again, in this run or after a restart.
        {"aaaqaaaraaa", "--+------", true},
    };
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.steps);
        settings().setBoolForKey(PingFenManager::kRatedKey, false);
        restart();
        const int storeCalls = hostCalls("onCommon");
        std::string shown;
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
            case 'a':
                arrive();
                shown += dialog() ? '+' : '-';
                break;
            case 'r': restart(); break;
            default: {
                ASSERT_NE(dialog(), nullptr);
                const char* button = *step == 'q' ? "queren" : *step == 'x' ? "quxiao" : "close";
                tap(dialog()->getButton(button));
                EXPECT_EQ(dialog(), nullptr) << button << " leaves the dialog up";
                break;
            }
            }
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(settings().getBoolForKey(PingFenManager::kRatedKey), c.rated);
        EXPECT_EQ(hostCalls("onCommon") - storeCalls, c.rated ? 1 : 0);
    }
}

TEST_F(PingFenTest, TheCheckAnswersTrueOnTheThirdArrivalEvenWhenRatedNot)
{
    PingFenManager* manager = PingFenManager::getInstance();
    EXPECT_FALSE(manager->check_add_pingfen());
    EXPECT_FALSE(manager->check_add_pingfen());
    EXPECT_TRUE(manager->check_add_pingfen());
    EXPECT_EQ(manager->getCount(), 0);
    settings().setBoolForKey(PingFenManager::kRatedKey, true);
    manager->check_add_pingfen();
    manager->check_add_pingfen();
    EXPECT_FALSE(manager->check_add_pingfen());
    EXPECT_EQ(manager->getCount(), 0);
}

TEST_F(PingFenTest, TheDialogTakesEveryTouchAndActsOnlyOnTouchesThatBeganOnAButton)
{
    for (int i = 0; i < 3; ++i)
        arrive();
    PingFenView* view = dialog();
    ASSERT_NE(view, nullptr);
    bool reached = false;
    engine::EventListenerTouchOneByOne* behind = engine::EventListenerTouchOneByOne::create();
    behind->onTouchBegan = [&reached](engine::Touch*, engine::Event*) { return reached = true; };
    events().addEventListenerWithFixedPriority(behind, 1);

    // On the dim backdrop, ending on confirm: swallowed, nothing happens.
    const engine::Vec2 corner(20, 20);
    touchDown(corner);
    touchUp(worldCentre(view->getButton("queren")));
    EXPECT_FALSE(reached);
    EXPECT_EQ(dialog(), view);
    EXPECT_EQ(hostCalls("onCommon"), 0);

    // Beginning on confirm and ending far away still confirms.
    touchDown(worldCentre(view->getButton("queren")));
    touchUp(corner);
    EXPECT_FALSE(reached);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(hostCalls("onCommon"), 1);
    EXPECT_TRUE(settings().getBoolForKey(PingFenManager::kRatedKey));
    events().removeEventListener(behind);
    advanceFrames(2);
}

TEST_F(PingFenTest, TheDialogSitsFittedInTheMiddleOfTheWindow)
{
    for (int i = 0; i < 3; ++i)
        arrive();
    PingFenView* view = dialog();
    ASSERT_NE(view, nullptr);
    engine::Node* panel = view->getUINode()->getChildByName("bg");
    const engine::Vec2 centre = panel->convertToWorldSpaceAR({0, 0});
    EXPECT_NEAR(centre.x, kWinWidth / 2, 1);
    EXPECT_NEAR(centre.y, kWinHeight / 2, 1);
    EXPECT_FLOAT_EQ(view->getUINode()->getScale(), screen()->getScreenSmallScale(680, 1024));
    // Every button lies inside the window.
    for (const char* name : {"queren", "quxiao", "close"}) {
        const engine::Vec2 at = worldCentre(view->getButton(name));
        EXPECT_TRUE(at.x > 0 && at.x < kWinWidth && at.y > 0 && at.y < kWinHeight) << name;
    }
}

TEST_F(PingFenTest, TheHomeBadgeOpensTheStorePageOnEveryTapAndLetsOtherTouchesThrough)
{
    settings().setBoolForKey(PingFenManager::kRatedKey, true);
    screen()->changeScene(SCENE_HOME, false);
    auto* home = dynamic_cast<HomeView*>(mainLayer()->getUINode());
    ASSERT_NE(home, nullptr);
    RateUsView* badge = childOf<RateUsView>(home);
    ASSERT_NE(badge, nullptr);
    engine::Node* common = badge->getBadge();
    ASSERT_NE(common, nullptr);
    // In the lower right quarter of the window.
    const engine::Vec2 at = worldCentre(common);
    EXPECT_GT(at.x, kWinWidth / 2);
    EXPECT_LT(at.y, kWinHeight / 4);

    tap(common);
    tap(common);
    EXPECT_EQ(hostCalls("onCommon"), 2);
    EXPECT_EQ(played("click_btn.mp3") > 0, true);

    // The start button beside it still starts the game.
    tap(home->getUINode()->getChildByName("start"));
    advance(0.3);
    EXPECT_EQ(current(), SCENE_MAKE_DOUGH);
    EXPECT_EQ(hostCalls("onCommon"), 2);
}

} // namespace
