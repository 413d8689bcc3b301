/*
 * Tests the sum a grown-up must solve before a link opens, first as a ParentalGate on its own and
 * then inside the desktop host. The first fixture builds gates directly and checks their question,
 * answers and layout. The second sends the host the game's calls, such as onApp, then taps, keys
 * or mouse events, and looks at whether a gate is open and which links reached opener_. There a
 * true result means the host kept the input, and false means it is left to the game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>

#include "desktop/ParentalGate.h"
#include "engine/base/AutoreleasePool.h"
#include "tests/desktop/DesktopHostTestSupport.h"
#include "tests/support/LogCapture.h"

using desktop::ParentalGate;

namespace {

// The gates' drawings are autoreleased nodes; the frame loop would drain them.
class ParentalGateTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
};

TEST_F(ParentalGateTest, AsksASumWithOneRightAnswerAmongFourOnButtonsInsideThePanel)
{
    // Two portrait windows and a landscape one, since the panel has to fit inside both shapes.
    const engine::Size windows[] = {{540, 960}, {1080, 1920}, {1280, 720}};
    std::mt19937 random(5);
    for (const engine::Size& window : windows) {
        for (int round = 0; round < 50; ++round) {
            ParentalGate gate("https://example.org/", window, random);
            int a = 0, b = 0;
            // The sum is read back from the text the player sees, so the question and the stored
            // answer are checked against each other.
            ASSERT_EQ(std::sscanf(gate.getQuestion().c_str(), "%d + %d = ?", &a, &b), 2) << gate.getQuestion();
            EXPECT_EQ(gate.getCorrectAnswer(), a + b);

            const std::vector<int>& answers = gate.getAnswers();
            ASSERT_EQ(answers.size(), ParentalGate::kAnswerCount);
            // One right answer and no duplicates: two equal buttons would make the choice
            // ambiguous.
            EXPECT_EQ(std::count(answers.begin(), answers.end(), a + b), 1);
            EXPECT_EQ(std::set<int>(answers.begin(), answers.end()).size(), answers.size());
            EXPECT_GT(*std::min_element(answers.begin(), answers.end()), 0);

            const engine::Rect panel = gate.getPanelRect();
            EXPECT_GE(panel.getMinX(), 0);
            EXPECT_GE(panel.getMinY(), 0);
            EXPECT_LE(panel.getMaxX(), window.width);
            EXPECT_LE(panel.getMaxY(), window.height);
            for (size_t i = 0; i < answers.size(); ++i) {
                engine::Rect button = gate.getAnswerRect(i);
                // Two opposite corners inside the panel put the whole button inside it.
                EXPECT_TRUE(panel.containsPoint(button.origin) &&
                            panel.containsPoint({button.getMaxX(), button.getMaxY()}));
                if (i > 0) {
                    // Buttons run from left to right with a gap between neighbours, so no point
                    // belongs to two of them.
                    EXPECT_LT(gate.getAnswerRect(i - 1).getMaxX(), button.getMinX());
                }
            }
        }
    }
}

TEST_F(ParentalGateTest, TheRightAnswerIsNotAlwaysInTheSamePlace)
{
    // One generator serves all the rounds, so the gates differ from each other, while its fixed
    // seed makes a rerun draw the same 40.
    std::mt19937 random(9);
    std::set<size_t> places;
    for (int round = 0; round < 40; ++round) {
        ParentalGate gate("https://example.org/", {540, 960}, random);
        const std::vector<int>& answers = gate.getAnswers();
        places.insert(static_cast<size_t>(
            std::find(answers.begin(), answers.end(), gate.getCorrectAnswer()) - answers.begin()));
    }
    // Each place must have held the right answer at least once in the 40 rounds.
    EXPECT_EQ(places.size(), ParentalGate::kAnswerCount);
}

// Opens gates the way the game does, through calls to the host, and finds the button a test wants
// to press.
class ParentalGateInHostTest : public testsupport::DesktopHostFixture {
protected:
    // The reference is to the host's current gate, which getGate() no longer returns once it
    // closes, so tests work out their tap points before the tap that closes it.
    const ParentalGate& openGate(const std::string& link = "https://example.org/app")
    {
        call("onApp", {link});
        const ParentalGate* gate = host().getGate();
        EXPECT_NE(gate, nullptr);
        return *gate;
    }
    // Gives the first answer whose correctness equals the flag. With answers 12, 15, 9, 11 and the
    // sum 12, true gives 0 and false gives 1.
    size_t answerIndex(const ParentalGate& gate, bool right)
    {
        const std::vector<int>& answers = gate.getAnswers();
        for (size_t i = 0; i < answers.size(); ++i)
            if ((answers[i] == gate.getCorrectAnswer()) == right)
                return i;
        return 0;
    }
};

TEST_F(ParentalGateInHostTest, TheRightAnswerOpensTheLinkExactlyOnce)
{
    // The query string is there to show that the link reaches the opener unchanged, with its ? and
    // & in place.
    const ParentalGate& gate = openGate("https://example.org/app?id=1&x=2");
    EXPECT_TRUE(opener_->opened.empty());
    engine::Vec2 right = gate.getAnswerRect(answerIndex(gate, true)).center();

    EXPECT_TRUE(hostTap(right));
    EXPECT_EQ(opener_->opened, std::vector<std::string>{"https://example.org/app?id=1&x=2"});
    EXPECT_EQ(host().getGate(), nullptr);

    // The gate is gone: the same place is the game's again.
    EXPECT_FALSE(hostTap(right));
    EXPECT_EQ(opener_->opened.size(), 1u);
}

TEST_F(ParentalGateInHostTest, TheBannersPageOpensOnlyAfterTheRightAnswer)
{
    call("showBanner");
    // The banner needs its loading time before a tap on it counts as a tap on an advertisement.
    advance(desktop::DesktopHost::kBannerLoadSeconds);
    testsupport::LogCapture log;
    EXPECT_TRUE(hostTap(engine::Vec2{100, desktop::DesktopHost::kBannerHeight / 2}));
    const ParentalGate* gate = host().getGate();
    ASSERT_NE(gate, nullptr);
    // The log has been captured since before the tap, so this shows that the tap alone did not
    // open the page.
    EXPECT_FALSE(log.contains("page would open"));

    EXPECT_TRUE(hostTap(gate->getAnswerRect(answerIndex(*gate, true)).center()));
    EXPECT_TRUE(log.contains("banner: an advertiser's page would open"));
    EXPECT_EQ(host().getGate(), nullptr);
    // A banner's page is only logged, so even the right answer hands nothing to the opener.
    EXPECT_TRUE(opener_->opened.empty());
}

TEST_F(ParentalGateInHostTest, AWrongAnswerATapOutsideOrBackOpensNothing)
{
    enum class Way { WrongAnswer, TapOutside, Back, BackKeyEvent };
    for (Way way : {Way::WrongAnswer, Way::TapOutside, Way::Back, Way::BackKeyEvent}) {
        SCOPED_TRACE(static_cast<int>(way));
        // Each way starts with a new gate, which also shows that the one closed before it does not
        // block the next.
        const ParentalGate& gate = openGate();
        switch (way) {
        case Way::WrongAnswer:
            EXPECT_TRUE(hostTap(gate.getAnswerRect(answerIndex(gate, false)).center()));
            break;
        case Way::TapOutside:
            // The corner of the window lies outside the centred part the panel takes up, so this
            // tap dismisses the gate.
            EXPECT_TRUE(hostTap({5, 5}));
            break;
        case Way::Back:
            EXPECT_TRUE(host().backPressed());
            break;
        case Way::BackKeyEvent:
            // The press and its release both stay with the host.
            EXPECT_TRUE(host().filterEvent(key(SDL_KEYDOWN, SDLK_ESCAPE)));
            EXPECT_TRUE(host().filterEvent(key(SDL_KEYUP, SDLK_ESCAPE)));
            break;
        }
        EXPECT_EQ(host().getGate(), nullptr);
    }
    // Checked after all four ways, so a link opened by any of them would still be in the list.
    EXPECT_TRUE(opener_->opened.empty());
    // Back with nothing open is the game's.
    EXPECT_FALSE(host().filterEvent(key(SDL_KEYDOWN, SDLK_ESCAPE)));
    EXPECT_FALSE(host().filterEvent(key(SDL_KEYUP, SDLK_ESCAPE)));
}

TEST_F(ParentalGateInHostTest, TapsThatDecideNothingLeaveItOpen)
{
    const ParentalGate& gate = openGate();
    engine::Rect right = gate.getAnswerRect(answerIndex(gate, true));
    engine::Rect panel = gate.getPanelRect();

    // On the panel between the buttons and the question.
    EXPECT_TRUE(hostTap({panel.getMidX(), right.getMaxY() + 10}));
    // Down on the right answer, slid off it before lifting.
    EXPECT_TRUE(host().touchBegan(right.center()));
    // The tap is judged by where it ends as well as where it began; a release off the button does
    // not answer.
    host().touchEnded({panel.getMidX(), panel.getMaxY() - 5});
    // From outside onto the panel.
    EXPECT_TRUE(host().touchBegan({2, 2}));
    // Here the release is on the panel but the press was outside, so it neither answers nor
    // dismisses.
    host().touchEnded(panel.center());

    // Comparing addresses shows it is still the same gate, not one closed and opened again.
    EXPECT_EQ(host().getGate(), &gate);
    EXPECT_TRUE(opener_->opened.empty());
}

TEST_F(ParentalGateInHostTest, WhileItIsOpenTheGameGetsNoMouseInput)
{
    const ParentalGate& gate = openGate();
    engine::Vec2 right = gate.getAnswerRect(answerIndex(gate, true)).center();
    EXPECT_TRUE(host().filterEvent(mouse(SDL_MOUSEBUTTONDOWN, {100, 800})));
    // Moving onto the right answer with the button held must not count as pressing it there.
    EXPECT_TRUE(host().filterEvent(mouse(SDL_MOUSEMOTION, right)));
    // Lifted on the right answer, but it went down elsewhere: still open.
    EXPECT_TRUE(host().filterEvent(mouse(SDL_MOUSEBUTTONUP, right)));
    ASSERT_NE(host().getGate(), nullptr);

    // A press and a release both on the right answer do count, even after the failed attempt
    // before them.
    EXPECT_TRUE(host().filterEvent(mouse(SDL_MOUSEBUTTONDOWN, right)));
    EXPECT_TRUE(host().filterEvent(mouse(SDL_MOUSEBUTTONUP, right)));
    EXPECT_EQ(opener_->opened.size(), 1u);
    // With the gate closed, the same press passes through to the game.
    EXPECT_FALSE(host().filterEvent(mouse(SDL_MOUSEBUTTONDOWN, right)));
}

TEST_F(ParentalGateInHostTest, RefusedLinksNeverReachTheCheck)
{
    testsupport::LogCapture log;
    // The first link fails on its scheme. The second has an accepted scheme and fails on its
    // characters, so each reaches a different refusal.
    call("onApp", {"javascript:alert(1)"});
    call("onApp", {"https://example.org/\nrm -rf"});
    EXPECT_EQ(host().getGate(), nullptr);
    EXPECT_TRUE(log.contains("onApp: refusing the link (only http and https links open)"));
    EXPECT_TRUE(log.contains("onApp: refusing the link (spaces, control or non-ASCII characters)"));
    // The refused link contains a newline; no captured line may carry the text after it.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("rm -rf"), std::string::npos);

    // One check at a time: a second link while one is open is dropped.
    openGate("https://example.org/first");
    call("onApp", {"https://example.org/second"});
    EXPECT_EQ(host().getGate()->getLink(), "https://example.org/first");
    EXPECT_TRUE(log.contains("a grown-up check is open already"));
}

TEST_F(ParentalGateInHostTest, TheStorePageComesFromTheEnvironmentOrTheDefault)
{
    call("onCommon");
    ASSERT_NE(host().getGate(), nullptr);
    EXPECT_EQ(host().getGate()->getLink(), desktop::DesktopHost::kDefaultStoreLink);
    // Back closes this gate without opening the default page.
    host().backPressed();

    environment_[desktop::DesktopHost::kStoreLinkVariable] = "https://example.org/store/pan-feast";
    // The host is built anew after each change of the variable, so the test does not depend on a
    // running host noticing it.
    makeHost();
    // showCommon leads to the same store page gate as onCommon above.
    call("showCommon");
    ASSERT_NE(host().getGate(), nullptr);
    EXPECT_EQ(host().getGate()->getLink(), "https://example.org/store/pan-feast");
    const ParentalGate& gate = *host().getGate();
    hostTap(gate.getAnswerRect(answerIndex(gate, true)).center());
    EXPECT_EQ(opener_->opened, std::vector<std::string>{"https://example.org/store/pan-feast"});

    // A store link that is not a web link is refused like any other.
    environment_[desktop::DesktopHost::kStoreLinkVariable] = "market://details?id=org.panfeast.game";
    makeHost();
    call("onCommon");
    EXPECT_EQ(host().getGate(), nullptr);
}

} // namespace
