// Show, Hide, ToggleVisibility, Place, CallFunc, and copies of actions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Place.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/ToggleVisibility.h"
#include "tests/engine/actions/ActionTestSupport.h"

namespace {

using namespace engine;
using actiontest::ActionTest;

// The visibility rows check that an instant action waits for a step, finishes in that one step and
// can be undone. The copy tests drive actions by hand, since two of them run in turn and each
// needs its own node.
class InstantActionsTest : public ActionTest {};

TEST_F(InstantActionsTest, ActOnTheirFirstStepAndReverseSensibly)
{
    // ToggleVisibility takes two rows because its result depends on the state it finds, while Show
    // and Hide are each tried from the opposite state.
    struct Case {
        const char* name;
        std::function<ActionInstant*()> create;
        bool visibleBefore;
        bool visibleAfter;
        // The reverse runs on the node as the forward action left it, so Show goes false, true,
        // false.
        bool visibleAfterReverse;
    };
    const Case cases[] = {
        {"Show", [] { return Show::create(); }, false, true, false},
        {"Hide", [] { return Hide::create(); }, true, false, true},
        {"ToggleVisibility on", [] { return ToggleVisibility::create(); }, false, true, false},
        {"ToggleVisibility off", [] { return ToggleVisibility::create(); }, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = makeNode();
        node->setVisible(c.visibleBefore);
        ActionInstant* action = c.create();
        start(action, node);
        // Starting an action must not touch the node; the change belongs to the first step.
        EXPECT_EQ(node->isVisible(), c.visibleBefore) << "nothing before the first step";
        EXPECT_EQ(runToEnd(), 1);
        EXPECT_EQ(node->isVisible(), c.visibleAfter);
        start(action->reverse(), node);
        runToEnd();
        EXPECT_EQ(node->isVisible(), c.visibleAfterReverse);
    }

    Node* node = makeNode();
    start(Place::create({12, -3}), node);
    EXPECT_EQ(runToEnd(), 1);
    EXPECT_EQ(node->getPosition(), Vec2(12, -3));
}

TEST_F(InstantActionsTest, AClonedActionRunsOnItsOwn)
{
    // Captured by reference, so calls from the original and from its copy add up here.
    int calls = 0;
    Node* first = makeNode();
    Node* second = makeNode();
    // The Spawn lasts 0.5 s, or 30 frames. Hide acts on the first of them, and the call follows
    // once the move has ended.
    Sequence* original = Sequence::create(
        {Spawn::create(MoveBy::create(0.5f, {60, 0}), Hide::create()), CallFunc::create([&calls] { ++calls; })});
    RefPtr<Sequence> keep(original);
    original->startWithTarget(first);
    for (int i = 0; i < 15; ++i)
        original->step(actiontest::kFrame);

    // A copy taken halfway starts from the beginning, on its own node.
    RefPtr<Sequence> copy(original->clone());
    // From here the steps go to the original alone, so anything that shows on the second node
    // would mean shared state.
    copy->startWithTarget(second);
    for (int i = 0; i < 15; ++i)
        original->step(actiontest::kFrame);
    EXPECT_TRUE(original->isDone());
    EXPECT_FALSE(copy->isDone());
    EXPECT_EQ(first->getPositionX(), 60.0f);
    EXPECT_EQ(second->getPositionX(), 0.0f) << "stepping the original leaves the copy alone";
    EXPECT_TRUE(second->isVisible());

    for (int i = 0; i < 30; ++i)
        copy->step(actiontest::kFrame);
    EXPECT_TRUE(copy->isDone());
    EXPECT_EQ(second->getPositionX(), 60.0f);
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(first->getPositionX(), 60.0f);
    // One call comes from the original at its 30th step and one from the copy at its own 30th.
    EXPECT_EQ(calls, 2) << "the copy calls the same function";

    // Restarting the original does not disturb a finished copy either.
    original->startWithTarget(first);
    // One step is enough to hide the first node again and move it on from 60, while the copy has
    // to stay done.
    original->step(actiontest::kFrame);
    EXPECT_TRUE(copy->isDone());
    EXPECT_EQ(second->getPositionX(), 60.0f);
}

TEST_F(InstantActionsTest, ForeverCopiesAreIndependentToo)
{
    Node* first = makeNode();
    Node* second = makeNode();
    RefPtr<RepeatForever> original(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
    // Cloned before either one starts, so both begin with no rounds behind them.
    RefPtr<RepeatForever> copy(original->clone());
    original->startWithTarget(first);
    copy->startWithTarget(second);
    for (int i = 0; i < 12; ++i)
        original->step(actiontest::kFrame);
    for (int i = 0; i < 6; ++i)
        copy->step(actiontest::kFrame);
    // A round is 0.1 s, or 6 frames: 12 steps make two rounds and x = 2, while the copy's 6 steps
    // make one round and x = 1.
    EXPECT_NEAR(first->getPositionX(), 2.0f, 1e-4f);
    EXPECT_NEAR(second->getPositionX(), 1.0f, 1e-4f);
}

} // namespace
