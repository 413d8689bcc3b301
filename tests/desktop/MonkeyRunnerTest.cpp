/*
 * Plays MonkeyRunner against a real scene and dispatcher and compares its tally with what the
 * fixture's listeners counted independently. live() alternates a runner step with a director frame
 * until the runner reports the end of its life. What the runner knows of the current scene comes
 * through GameProbe, which is global state: a test installs its own currentScene function, and
 * TearDown() removes it again. Dead ends and scene arrivals are therefore tested with scene
 * numbers that exist only in the probe.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "desktop/GameProbe.h"
#include "desktop/MonkeyRunner.h"
#include "desktop/MonkeyTally.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "tests/support/EngineTestFixture.h"

using desktop::GameProbe;
using desktop::MonkeyRunner;
using desktop::MonkeyTally;

namespace {

// A scene with one button-like sprite and a listener that sees every touch
// and key before anything else does.
class MonkeyRunnerTest : public testsupport::EngineTestFixture {
protected:
    void SetUp() override
    {
        EngineTestFixture::SetUp();
        button_ = engine::Sprite::create();
        button_->setContentSize({120, 80});
        // With the anchor in the middle, the position set next is also the sprite's centre, the
        // point an aimed touch should hit.
        button_->setAnchorPoint({0.5f, 0.5f});
        button_->setPosition(300, 1500);
        scene()->addChild(button_);

        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            ++began_[touch->getId()];
            // The exact comparison works because an aimed press lands on the centre itself, and
            // 300 and 1500 have exact float values.
            if (touch->getLocation() == engine::Vec2(300, 1500))
                ++buttonPresses_;
            // Claiming the touch is what brings its end to onTouchEnded; without it began_ and
            // ended_ could not match.
            return true;
        };
        touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { ++ended_[touch->getId()]; };
        events().addEventListenerWithFixedPriority(touches, -1);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::KeyCode, engine::Event*) { ++backs_; };
        events().addEventListenerWithFixedPriority(keys, -1);
    }

    void TearDown() override
    {
        // The probe's functions may refer to locals of the finished test and to the director, so
        // they go before the engine is torn down.
        GameProbe::reset();
        EngineTestFixture::TearDown();
    }

    MonkeyRunner::Config config(uint64_t events) const
    {
        MonkeyRunner::Config c;
        c.events = events;
        c.seed = 11;
        c.window = {kWinWidth, kWinHeight};
        c.out = &output_;
        return c;
    }

    // Steps the runner and the director as the desktop loop does; the
    // life's exit code.
    int live(MonkeyRunner& runner)
    {
        // Stays -1 if the frame cap stops the loop before the runner ends its life, so a runner
        // that never stops fails the test instead of hanging it.
        int exitCode = -1;
        for (int frame = 0; frame < 2'000'000 && runner.step(exitCode); ++frame) {
            // Counted only when step() asked for another frame; the last step, which ends the
            // life, has no frame.
            ++framesRun_;
            director().mainLoop(static_cast<float>(kFrame));
        }
        return exitCode;
    }

    engine::Sprite* button_ = nullptr;
    std::map<int, int> began_;
    std::map<int, int> ended_;
    int buttonPresses_ = 0;
    int backs_ = 0;
    uint64_t framesRun_ = 0;
    mutable std::ostringstream output_;
};

} // namespace

TEST_F(MonkeyRunnerTest, SpendsTheBudgetIntoTheDispatcherAndAimsAtTheButton)
{
    MonkeyTally tally;
    int beats = 0;
    MonkeyRunner runner(config(400), tally, [&] { ++beats; });
    EXPECT_EQ(live(runner), 0);
    EXPECT_TRUE(runner.isFinished());
    EXPECT_TRUE(tally.finished);
    EXPECT_EQ(tally.totalEvents(), 400u);
    EXPECT_EQ(tally.frames, framesRun_);
    EXPECT_EQ(static_cast<uint64_t>(beats), framesRun_ + 1) << "one beat per frame, and one for the last step";

    // Every finger that went down came up again, the second finger included.
    EXPECT_GT(began_[0], 100);
    EXPECT_GT(began_[1], 0);
    EXPECT_EQ(began_, ended_);
    EXPECT_EQ(static_cast<uint64_t>(backs_), tally.events[static_cast<int>(desktop::MonkeyEvent::Kind::Back)]);
    // The only target in view is the sprite: aimed touches press its centre.
    EXPECT_GT(tally.aimed, 50u);
    // A tenth of the aimed touches may miss the exact centre: with 60 aimed, 54 presses are
    // enough.
    EXPECT_GE(static_cast<uint64_t>(buttonPresses_), tally.aimed * 9 / 10);
    EXPECT_FALSE(tally.sceneTracked) << "no game probe, no scene tracking";
    EXPECT_STRNE(tally.lastEvent, "");
}

TEST_F(MonkeyRunnerTest, ASceneThatNeverChangesIsADeadEnd)
{
    GameProbe::current().currentScene = [] { return 7; };
    MonkeyRunner::Config c = config(100000);
    // The event limit is 50 and the second limit is far out of reach, so only the event count can
    // trip.
    c.deadEnd = {50, 1e9};
    MonkeyTally tally;
    MonkeyRunner runner(c, tally);
    EXPECT_EQ(live(runner), MonkeyRunner::kFindingExit);
    EXPECT_FALSE(runner.isFinished());
    EXPECT_EQ(tally.totalEvents(), 51u) << "the 50 events after the first on scene 7";
    EXPECT_NE(std::string(tally.finding).find("dead end: scene 7"), std::string::npos) << tally.finding;
    EXPECT_NE(output_.str().find("FINDING dead end"), std::string::npos);
    EXPECT_TRUE(tally.sceneTracked);
    // Staying on a scene is one arrival, however many events are spent there.
    EXPECT_EQ(tally.sceneArrivals[7], 1u);

    // The same scene marked final is no dead end.
    GameProbe::current().currentScene = [] { return 7; };
    // The limit of 50 events still applies to this config, and 300 events would pass it long
    // before the budget ran out.
    c.finalScenes = {7};
    c.events = 300;
    MonkeyTally finalTally;
    MonkeyRunner finalRunner(c, finalTally);
    EXPECT_EQ(live(finalRunner), 0);
    EXPECT_EQ(finalTally.finding[0], '\0');
}

TEST_F(MonkeyRunnerTest, CountsEveryArrivalAtAScene)
{
    // The game moves on by itself every 100 frames: 4, 5, 6, 4, ...
    int changes = 0;
    int last = -1;
    GameProbe::current().currentScene = [&] {
        // Frames 0 to 99 give scene 4, 100 to 199 scene 5, 200 to 299 scene 6, and frame 300 is
        // back at 4.
        int scene = 4 + static_cast<int>(director().getTotalFrames() / 100 % 3);
        // Changes are counted as the probe is read, so a scene nobody asked about is not expected
        // in the tally. Starting from -1 makes the first reading an arrival too.
        if (scene != last) {
            ++changes;
            last = scene;
        }
        return scene;
    };
    MonkeyRunner::Config c = config(300);
    c.deadEnd = {50, 1e9};
    MonkeyTally tally;
    MonkeyRunner runner(c, tally);
    EXPECT_EQ(live(runner), 0) << output_.str();
    EXPECT_EQ(tally.sceneArrivals[4] + tally.sceneArrivals[5] + tally.sceneArrivals[6],
              static_cast<uint64_t>(changes));
    // A third arrival at scene 6 comes 600 frames after the first, so the run must have gone round
    // the cycle repeatedly.
    EXPECT_GT(tally.sceneArrivals[6], 2u);
    EXPECT_EQ(tally.currentScene, last);
}
