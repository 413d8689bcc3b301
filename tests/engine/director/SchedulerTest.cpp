/*
 * Checks on which exact frames timers and per-frame updates fire, and what happens when they are
 * paused, rescheduled or removed, also from inside their own callbacks. Nodes are added to the
 * fixture's running scene, callbacks note the frame number or count their calls, and the test
 * moves the clock by seconds or by frames. At 60 frames a second 0.1 s is 6 frames, which is how
 * the expected numbers come about. Within a frame, actions step first, then updates by priority,
 * then timers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/ProbeAction.h"

namespace {

using engine::Node;
using engine::REPEAT_FOREVER;
using testsupport::ProbeAction;

// A node that counts its own destruction.
struct MortalNode : Node {
    ~MortalNode() override
    {
        if (deaths)
            ++*deaths;
    }
    // Null until makeMortal sets it; a node without a counter dies uncounted.
    int* deaths = nullptr;
};

MortalNode* makeMortal(int* deaths)
{
    auto* node = engine::createAutoreleased<MortalNode>();
    node->deaths = deaths;
    return node;
}

class SchedulerTest : public testsupport::EngineTestFixture {
protected:
    // The scene is already running, so timers on the new node count from the next frame. The scene
    // owns the node, and the returned pointer is valid while it stays there.
    Node* addNode()
    {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
    engine::Scheduler& scheduler() { return director().getScheduler(); }
};

TEST_F(SchedulerTest, ChainedOnceTimersAndARepeatingTimerFireOnTheSameExactFrames)
{
    // Each once-timer schedules the next from inside its call; a newly
    // scheduled timer starts counting with the next frame, so the chain
    // keeps step with a repeating timer of the same interval.
    Node* node = addNode();
    std::vector<uint64_t> chain, repeating;
    node->scheduleOnce(
        [&](float) {
            chain.push_back(frame());
            node->scheduleOnce(
                [&](float) {
                    chain.push_back(frame());
                    node->scheduleOnce([&](float) { chain.push_back(frame()); }, 0.3f, "third");
                },
                0.3f, "second");
        },
        0.3f, "first");
    node->schedule([&](float) { repeating.push_back(frame()); }, 0.3f, "repeating");

    // 0.3 s is 18 frames, so both series reach 18, 36 and 54; the next repeat would come at 72,
    // after this second is over.
    advance(1.0);

    EXPECT_EQ(chain, (std::vector<uint64_t>{18, 36, 54}));
    EXPECT_EQ(repeating, (std::vector<uint64_t>{18, 36, 54}));
    // A once-timer gives up its key after its call, while the repeating one keeps it.
    EXPECT_FALSE(node->isScheduled("third"));
    EXPECT_TRUE(node->isScheduled("repeating"));
}

struct TimerCase {
    const char* name;
    float interval;
    // Calls after the first one: 2 gives three calls, 0 gives one.
    unsigned repeat;
    // Takes the place of the first interval and is not added to it.
    float delay;
    std::vector<uint64_t> frames; // within the first second
    bool stillScheduled;
};

class SchedulerTimerCases : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(SchedulerTimerCases, FiresRepeatPlusOneTimesAfterItsDelay)
{
    const TimerCase& c = GetParam();
    Node* node = addNode();
    std::vector<uint64_t> frames;
    node->schedule([&](float) { frames.push_back(frame()); }, c.interval, c.repeat, c.delay, "timer");

    advance(1.0);

    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(node->isScheduled("timer"), c.stillScheduled);
}

// A delay of 0.5 s with an interval of 0.1 s fires at frame 30 and then at 36 and 42. The interval
// of 0.025 s falls due at 1.5, 3, 4.5, 6, 7.5 and 9 frames, and each call comes on the first whole
// frame at or after that: 2, 3, 5, 6, 8, 9.
INSTANTIATE_TEST_SUITE_P(
    Timers, SchedulerTimerCases,
    ::testing::Values(TimerCase{"IntervalThreeCalls", 0.1f, 2, 0.0f, {6, 12, 18}, false},
                      TimerCase{"DelayThenInterval", 0.1f, 2, 0.5f, {30, 36, 42}, false},
                      TimerCase{"EveryFrameFourCalls", 0.0f, 3, 0.0f, {1, 2, 3, 4}, false},
                      TimerCase{"OnceAfterDelay", 0.0f, 0, 0.25f, {15}, false},
                      // 1.5 frames: only a carried remainder gives 2, 3, 5, 6...
                      TimerCase{"FractionalIntervalKeepsTime", 0.025f, 5, 0.0f, {2, 3, 5, 6, 8, 9}, false},
                      TimerCase{"ForeverAfterDelay", 0.25f, REPEAT_FOREVER, 0.5f, {30, 45, 60}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, SchedulingAnExistingKeyOnlyChangesItsInterval)
{
    Node* node = addNode();
    int firstCalls = 0, secondCalls = 0;
    node->schedule([&](float) { ++firstCalls; }, 0.1f, "tick");
    advanceFrames(6);
    ASSERT_EQ(firstCalls, 1);

    // The key is taken, so the new callback is dropped and only the interval changes. The last
    // call was at frame 6 and 0.2 s is 12 frames, so the next call comes at frame 18.
    node->schedule([&](float) { ++secondCalls; }, 0.2f, "tick");
    advanceFrames(11);
    EXPECT_EQ(firstCalls, 1) << "the new interval counts from the last call";
    advanceFrames(1);
    EXPECT_EQ(firstCalls, 2);
    EXPECT_EQ(secondCalls, 0) << "no second timer under the same key";
}

TEST_F(SchedulerTest, UpdatesRunAfterActionsByPriorityThenTimers)
{
    std::vector<std::string> order;
    Node* late = addNode();
    Node* early = addNode();
    Node* lateTie = addNode();
    auto& s = scheduler();
    // The lower number runs first, so early with -1 precedes late, although late was registered
    // before it. The two with priority 5 keep their order of registration.
    s.scheduleUpdate(late, 5, false, [&](float) { order.push_back("late"); });
    s.scheduleUpdate(early, -1, false, [&](float) { order.push_back("early"); });
    s.scheduleUpdate(lateTie, 5, false, [&](float) { order.push_back("lateTie"); });
    early->schedule([&](float) { order.push_back("timer"); }, 0.0f, "timer");
    auto* action = ProbeAction::create("action", 10.0f, nullptr);
    action->onStep = [&] { order.push_back("action"); };
    lateTie->runAction(action);

    advanceFrames(1);

    EXPECT_EQ(order, (std::vector<std::string>{"action", "early", "late", "lateTie", "timer"}));
}

TEST_F(SchedulerTest, PausedTargetsTimerAndUpdateResumeWhereTheyStopped)
{
    Node* node = addNode();
    int timerCalls = 0, updates = 0;
    node->schedule([&](float) { ++timerCalls; }, 0.1f, "timer");
    scheduler().scheduleUpdate(node, 0, false, [&](float) { ++updates; });
    advanceFrames(3);

    node->pause();
    // Two paused seconds must not count towards the 0.1 s. Three frames before the pause and three
    // after it make the six that are due.
    advance(2.0);
    EXPECT_EQ(timerCalls, 0);
    EXPECT_EQ(updates, 3);

    node->resume();
    advanceFrames(2);
    EXPECT_EQ(timerCalls, 0);
    advanceFrames(1);
    EXPECT_EQ(timerCalls, 1) << "six running frames in all";
    EXPECT_EQ(updates, 6);
}

TEST_F(SchedulerTest, TimerOfANodeOutsideTheSceneWaitsUntilItEnters)
{
    // Held by the test, because no scene owns the node while the frames below drain the pool.
    engine::RefPtr<Node> node(Node::create());
    int calls = 0;
    node->scheduleOnce([&](float) { ++calls; }, 0.1f, "once");
    advance(1.0);
    EXPECT_EQ(calls, 0);

    scene()->addChild(node.get());
    // The wait outside the scene does not count: the full six frames start when the node enters.
    advanceFrames(5);
    EXPECT_EQ(calls, 0);
    advanceFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndATimerDueInTheSameFrame)
{
    Node* node = addNode();
    int selfCalls = 0, victimCalls = 0;
    node->schedule(
        [&](float) {
            // The timer runs at frames 6 and 12. The victim is due at frame 12 too, but was
            // scheduled later and so comes after it in that frame.
            if (++selfCalls == 2) {
                node->unschedule("self");
                node->unschedule("victim");
            }
        },
        0.1f, "self");
    node->schedule([&](float) { ++victimCalls; }, 0.2f, "victim");

    advance(1.0);

    EXPECT_EQ(selfCalls, 2);
    EXPECT_EQ(victimCalls, 0) << "unscheduled earlier in the frame it was due";
    EXPECT_FALSE(node->isScheduled("self"));
    EXPECT_FALSE(node->isScheduled("victim"));
}

TEST_F(SchedulerTest, CallbackThatRemovesItsOwnNodeStopsTheNodesOtherTimers)
{
    int deaths = 0, otherCalls = 0, updates = 0;
    MortalNode* node = makeMortal(&deaths);
    scene()->addChild(node);
    node->scheduleOnce(
        [node, &deaths](float) {
            node->removeFromParent();
            // Still retained for the length of the call.
            EXPECT_EQ(deaths, 0);
            EXPECT_FALSE(node->isRunning());
        },
        0.1f, "suicide");
    node->schedule([&](float) { ++otherCalls; }, 0.1f, "other");
    scheduler().scheduleUpdate(node, 0, false, [&](float) { ++updates; });

    // At frame 6 the update has already run when the timers come, hence six updates. The first
    // timer then removes the node, and the other one, due in the same frame, must not fire any
    // more.
    advanceFrames(6);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(otherCalls, 0);
    EXPECT_EQ(updates, 6);
    advance(1.0);
    EXPECT_EQ(updates, 6);
}

TEST_F(SchedulerTest, UnscheduleAllForTargetLeavesOtherTargetsRunning)
{
    Node* gone = addNode();
    Node* kept = addNode();
    int goneCalls = 0, keptCalls = 0;
    gone->schedule([&](float) { ++goneCalls; }, 0.0f, "a");
    gone->schedule([&](float) { ++goneCalls; }, 0.0f, "b");
    scheduler().scheduleUpdate(gone, 0, false, [&](float) { ++goneCalls; });
    kept->schedule([&](float) { ++keptCalls; }, 0.0f, "a");

    // Takes both timers and the update of one node. The key "a" is also used by the other node,
    // whose timer must survive, because keys belong to their target.
    scheduler().unscheduleAllForTarget(gone);
    advanceFrames(3);

    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(keptCalls, 3);
    EXPECT_FALSE(scheduler().isUpdateScheduled(gone));
}

} // namespace
