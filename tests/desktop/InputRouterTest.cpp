// Touches and back keys that scripts and the monkey make go through the
// desktop host first, as the mouse does: what lands on a stand-in stays
// there, the rest reaches the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/DesktopHost.h"
#include "desktop/InputRouter.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "tests/desktop/DesktopHostTestSupport.h"

namespace {

using desktop::DesktopHost;
using desktop::InputRouter;

// Writes down, in order, what reaches the game, so that a test can compare the whole sequence and
// an empty list proves that the host kept the input.
class InputRouterTest : public testsupport::DesktopHostFixture {
protected:
    void SetUp() override
    {
        // The base goes first: it starts the engine whose dispatcher takes the listeners below.
        DesktopHostFixture::SetUp();
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            game_.push_back("began");
            // Claims the touch. Without it the dispatcher would send this listener no moves and no
            // end.
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch*, engine::Event*) { game_.push_back("moved"); };
        touches->onTouchEnded = [this](engine::Touch*, engine::Event*) { game_.push_back("ended"); };
        events().addEventListenerWithFixedPriority(touches, 1);
        auto* keys = engine::EventListenerKeyboard::create();
        // Listens for releases alone, so a full press and release of back adds one entry.
        keys->onKeyReleased = [this](engine::KeyCode, engine::Event*) { game_.push_back("back"); };
        events().addEventListenerWithFixedPriority(keys, 1);
    }
    void showInterstitial()
    {
        call("showInterstitial");
        advance(DesktopHost::kInterstitialLoadSeconds);
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(host().isInterstitialShown());
    }
    std::vector<std::string> game_;
};

TEST_F(InputRouterTest, WithNothingOfTheHostsUpEverythingReachesTheGame)
{
    InputRouter router(&host());
    router.touchBegan(0, {270, 480});
    router.touchMoved(0, {280, 480});
    router.touchEnded(0, {280, 480});
    router.backKey();
    EXPECT_EQ(game_, (std::vector<std::string>{"began", "moved", "ended", "back"}));
}

TEST_F(InputRouterTest, ATapOnTheInterstitialClosesItAndTheGameSeesNothing)
{
    showInterstitial();
    InputRouter router(&host());
    router.touchBegan(0, {270, 480});
    router.touchMoved(0, {275, 480});
    router.touchEnded(0, {275, 480});
    EXPECT_FALSE(host().isInterstitialShown());
    EXPECT_EQ(interstitialCloses_, 1);
    EXPECT_TRUE(game_.empty());
    // The next touch is the game's again.
    router.touchBegan(0, {270, 480});
    router.touchEnded(0, {270, 480});
    EXPECT_EQ(game_, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(InputRouterTest, TheBackKeyClosesTheInterstitialInsteadOfReachingTheGame)
{
    showInterstitial();
    InputRouter router(&host());
    router.backPressed();
    // The press has already closed the interstitial, yet its release must stay with the host too;
    // the game listens for releases and would otherwise act on this one.
    router.backReleased();
    EXPECT_FALSE(host().isInterstitialShown());
    EXPECT_TRUE(game_.empty());
    // With the interstitial gone, a whole back key goes to the game.
    router.backKey();
    EXPECT_EQ(game_, std::vector<std::string>{"back"});
}

TEST_F(InputRouterTest, WithoutAProgramTheRouterHasNoHost)
{
    showInterstitial();
    // Uses the current router instead of one built with a host. It knows of none here, so the tap
    // reaches the game though the interstitial is up.
    InputRouter::current().touchBegan(0, {270, 480});
    InputRouter::current().touchEnded(0, {270, 480});
    EXPECT_TRUE(host().isInterstitialShown());
    EXPECT_EQ(game_, (std::vector<std::string>{"began", "ended"}));
}

} // namespace
