/*
 * Checks that parts started together each end at their own time, while the whole lasts as long as
 * the longest. Opacity, position and logged calls on one node tell the parts apart. Time left
 * after the longest part has to pass to what follows in a sequence, and a reverse has to keep the
 * parts aligned at their common end.
 */
#include "engine/actions/Spawn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "tests/engine/actions/ActionTestSupport.h"

namespace {

using namespace engine;
using actiontest::ActionTest;

using Entries = std::vector<std::string>;

class SpawnTest : public ActionTest {};

TEST_F(SpawnTest, LastsAsLongAsItsLongestPartWhileShorterOnesEndOnTheirOwn)
{
    Node* node = makeNode();
    // Ends at frame 60 for the move, frame 30 for the fade and frame 1 for the call.
    Spawn* spawn = Spawn::create({MoveBy::create(1.0f, {60, 0}), FadeTo::create(0.5f, 0), log_.call("A")});
    EXPECT_EQ(spawn->getDuration(), 1.0f);
    start(spawn, node);
    step();
    EXPECT_EQ(log_.entries(), Entries{"A@1"});
    steps(29);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    // The fade has ended: it no longer touches the node.
    node->setOpacity(200);
    // Opacity 200 has to survive the 30 frames that remain.
    EXPECT_EQ(runToEnd(), 60);
    EXPECT_EQ(node->getOpacity(), 200);
    EXPECT_EQ(node->getPositionX(), 60.0f);
    EXPECT_EQ(log_.entries(), Entries{"A@1"});
}

TEST_F(SpawnTest, TheTimePastItsLongestPartGoesOnToWhatFollows)
{
    // 0.025 s ends halfway through frame 2; what follows gets that half.
    start(Sequence::create({Spawn::create(DelayTime::create(0.0125f), DelayTime::create(0.025f)), log_.call("A"),
                            DelayTime::create(0.025f), log_.call("B")}),
          makeNode());
    runToEnd();
    // If the leftover half frame were lost, B would come at 2 + 1.5 = 3.5 and run on frame 4.
    EXPECT_EQ(log_.entries(), (Entries{"A@2", "B@3"}));
}

TEST_F(SpawnTest, ReverseEndsEveryPartTogether)
{
    Node* node = makeNode();
    Spawn* forward = Spawn::create(MoveBy::create(1.0f, {60, 0}), FadeOut::create(0.5f));
    start(forward, node);
    runToEnd();
    ASSERT_EQ(node->getOpacity(), 0);

    // Played backwards the fade comes in the second half, as a mirror image.
    Spawn* backward = forward->reverse();
    ASSERT_NE(backward, nullptr);
    EXPECT_EQ(backward->getDuration(), 1.0f);
    start(backward, node);
    steps(30);
    // The fade forwards took the first half, so backwards it has to wait 0.5 s before it begins.
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    steps(15);
    // Halfway through the fade is 127.5, which may round either way.
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    runToEnd();
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getPositionX(), 0.0f);

    // As in a sequence, one part without a reverse is enough to give null.
    EXPECT_EQ(Spawn::create(MoveBy::create(1.0f, {1, 0}), MoveTo::create(1.0f, {0, 0}))->reverse(), nullptr);
}

TEST_F(SpawnTest, AnEmptySpawnIsDoneOnItsFirstStep)
{
    Spawn* spawn = Spawn::create(std::vector<FiniteTimeAction*>{});
    ASSERT_NE(spawn, nullptr);
    // An empty spawn takes no time, so the call after it still runs on frame 1.
    start(Sequence::create(spawn, log_.call("A")), makeNode());
    runToEnd();
    EXPECT_EQ(log_.entries(), Entries{"A@1"});
}

} // namespace
