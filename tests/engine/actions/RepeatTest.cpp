/*
 * Checks that repeated actions keep exact time and start each round from the state the last one
 * left. Calls written to the fixture's log as "name@frame" show when each round ended, and node
 * positions show what the rounds added up to. The expected frames come from the total time since
 * the start, so a round that dropped or doubled its leftover time would shift the ones after it.
 * Counts of zero, rounds of no length, null inner actions and reverses are covered too.
 */
#include "engine/actions/Repeat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "tests/engine/actions/ActionTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace engine;
using actiontest::ActionTest;

using Entries = std::vector<std::string>;

class RepeatTest : public ActionTest {};

TEST_F(RepeatTest, RunsItsRoundsBackToBackWithoutLosingTime)
{
    // Rounds of a frame and a half: A at 0.025, 0.05, 0.075, 0.1 s.
    Repeat* repeat = Repeat::create(Sequence::create(DelayTime::create(0.025f), log_.call("A")), 4);
    // Four rounds of 0.025 s.
    EXPECT_FLOAT_EQ(repeat->getDuration(), 0.1f);
    start(Sequence::create(repeat, log_.call("after")), makeNode());
    runToEnd();
    // The rounds end at 1.5, 3, 4.5 and 6 frames, and a call runs on the first whole frame at or
    // after its time. The follower shares frame 6 because the last round uses up that frame
    // exactly.
    EXPECT_EQ(log_.entries(), (Entries{"A@2", "A@3", "A@5", "A@6", "after@6"}));
    EXPECT_EQ(repeat->getCompletedRounds(), 4u);
}

TEST_F(RepeatTest, EachRoundStartsFromWhereTheLastLeftTheNode)
{
    Node* node = makeNode();
    start(Repeat::create(MoveBy::create(0.1f, {10, 0}), 3), node);
    // Three rounds of 6 frames, with no extra frame between them.
    EXPECT_EQ(runToEnd(), 18);
    EXPECT_EQ(node->getPositionX(), 30.0f);
}

TEST_F(RepeatTest, EdgeCounts)
{
    // Zero times: done at once, nothing runs.
    start(Sequence::create(Repeat::create(log_.call("never"), 0), log_.call("after")), makeNode());
    runToEnd();
    EXPECT_EQ(log_.entries(), Entries{"after@1"});

    // Rounds of no length all run in the first frame.
    log_ = actiontest::CallLog();
    start(Repeat::create(log_.call("A"), 3), makeNode());
    // A counted repeat may finish all its rounds in a single step, as the count limits them.
    EXPECT_EQ(runToEnd(), 1);
    EXPECT_EQ(log_.entries(), (Entries{"A@1", "A@1", "A@1"}));

    testsupport::LogCapture capture;
    // A missing inner action gives null and a log line, not an empty repeat.
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_TRUE(capture.contains("no inner action"));
}

TEST_F(RepeatTest, RepeatForeverKeepsItsPhaseOverTenMinutes)
{
    struct Case {
        float period;
    };
    // 0.5 s is 30 frames; 0.125 s is 7.5, so its rounds end alternately on
    // and between frames and any lost or doubled time would show.
    for (Case c : {Case{0.5f}, Case{0.125f}}) {
        SCOPED_TRACE(c.period);
        std::vector<int> frames;
        // The callback notes the current frame at the end of each round; the list is compared with
        // the ideal frames below.
        RepeatForever* forever = RepeatForever::create(
            Sequence::create(DelayTime::create(c.period), CallFunc::create([&] { frames.push_back(frame()); })));
        start(forever, makeNode());
        const int tenMinutes = 10 * 60 * 60;
        steps(tenMinutes);
        EXPECT_FALSE(forever->isDone());

        // 1200 rounds for 0.5 s and 4800 for 0.125 s. Rounding guards against a quotient just
        // under a whole number.
        const auto rounds = static_cast<size_t>(std::llround(600.0 / c.period));
        ASSERT_EQ(frames.size(), rounds);
        EXPECT_EQ(forever->getCompletedRounds(), rounds);
        // Round k ends at k * period: on the first frame at or after it.
        for (size_t k = 1; k <= rounds; ++k) {
            // With 0.125 s, round 1 ends at 7.5 and so on frame 8, round 2 on frame 15. The small
            // subtraction keeps a product a hair above a whole number from being pushed to the
            // next frame.
            const int expected = static_cast<int>(std::ceil(k * static_cast<double>(c.period) * 60.0 - 1e-6));
            if (frames[k - 1] != expected) {
                ADD_FAILURE() << "round " << k << " ended on frame " << frames[k - 1] << ", expected " << expected;
                // One report is enough, since a shift in time tends to carry on into the later
                // rounds.
                break;
            }
        }
    }
}

TEST_F(RepeatTest, RepeatForeverOfAnInstantActionRunsItOncePerFrame)
{
    // A round of no length uses up no time, so an endless repeat has to stop after one round per
    // step or the step would not return.
    RepeatForever* forever = RepeatForever::create(log_.call("A"));
    start(forever, makeNode());
    steps(3);
    EXPECT_EQ(log_.entries(), (Entries{"A@1", "A@2", "A@3"}));
}

TEST_F(RepeatTest, ReverseRepeatsTheInnerReverse)
{
    Node* node = makeNode();
    start(Repeat::create(MoveBy::create(0.1f, {10, 5}), 2), node);
    runToEnd();
    start(Repeat::create(MoveBy::create(0.1f, {10, 5}), 2)->reverse(), node);
    runToEnd();
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));

    RepeatForever* spin = RepeatForever::create(MoveBy::create(0.1f, {1, 0}));
    RepeatForever* back = spin->reverse();
    ASSERT_NE(back, nullptr);
    start(back, node);
    steps(12);
    // Twelve steps are two rounds of -1, starting from the (0, 0) checked above.
    EXPECT_NEAR(node->getPositionX(), -2.0f, 1e-4f);

    // Without an inner reverse the repeat has none either.
    EXPECT_EQ(Repeat::create(MoveTo::create(0.1f, {0, 0}), 2)->reverse(), nullptr);
    EXPECT_EQ(RepeatForever::create(MoveTo::create(0.1f, {0, 0}))->reverse(), nullptr);
}

} // namespace
