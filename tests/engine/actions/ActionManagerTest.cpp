/*
 * Checks the order and timing in which the action manager steps, pauses, stops and restarts
 * actions. The tests put nodes under the running scene, give them probe actions and advance the
 * director by whole frames. The probes write to one shared journal, "name:step@frame" for a step
 * and "name:stop" for a stop, so comparing the journal checks the order across nodes as well as
 * the counts. The frame in an entry is the director's, not the probe's own step count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProbeAction.h"

namespace {

using engine::Node;
using engine::RefPtr;
using testsupport::ProbeAction;
using Journal = ProbeAction::Journal;

// Lets a test see when a node is destroyed, by counting in an integer the test owns. Without a
// counter it acts as a plain node.
struct MortalNode : Node {
    ~MortalNode() override
    {
        if (deaths)
            ++*deaths;
    }
    // Set after creation. The integer has to outlive the node, because the destructor writes to
    // it.
    int* deaths = nullptr;
};

class ActionManagerTest : public testsupport::EngineTestFixture {
protected:
    // The scene holds the node, so the plain pointer is good for as long as the node stays in the
    // scene.
    Node* addNode()
    {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
    // The default of 10 s is 600 frames, far longer than these tests run, so such a probe ends
    // only when it is stopped. Tests that read a probe after its stop keep it in a RefPtr.
    ProbeAction* probe(const std::string& name, float duration = 10.0f, int tag = engine::Action::INVALID_TAG)
    {
        ProbeAction* action = ProbeAction::create(name, duration, &journal);
        action->setTag(tag);
        return action;
    }
    engine::ActionManager& manager() { return director().getActionManager(); }

    // Every probe made by probe() gets a pointer to this. As a member it is still there during
    // TearDown, when probes may yet be stopped.
    Journal journal;
};

TEST_F(ActionManagerTest, StepsInTheOrderAddedAndStopsFinishedActionsOnce)
{
    Node* first = addNode();
    Node* second = addNode();
    first->runAction(probe("a1", 2.0f / 60));
    second->runAction(probe("b1", 10.0f));
    first->runAction(probe("a2", 10.0f));

    advanceFrames(3);

    // The order is that of adding across all nodes, not node by node: a2 comes after b1 although
    // it shares a node with a1. a1 is stopped right after its second step, before b1 gets its
    // turn, and its removal must not make the manager skip a2 in that frame.
    EXPECT_EQ(journal, (Journal{"a1:step@1", "b1:step@1", "a2:step@1", "a1:step@2", "a1:stop", "b1:step@2",
                                "a2:step@2", "b1:step@3", "a2:step@3"}));
    EXPECT_EQ(first->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(manager().getNumberOfRunningActions(), 2u);
}

// 0.3 s is 18 frames of 1/60 s, but summed frame times can round to just under 0.3, which would
// cost a nineteenth step. Looking at frames 17 and 18 catches an end that is early or late.
TEST_F(ActionManagerTest, ThreeTenthsOfASecondEndOnFrameEighteen)
{
    Node* node = addNode();
    RefPtr<ProbeAction> action(probe("a", 0.3f));
    node->runAction(action.get());

    advanceFrames(17);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    advanceFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(action->steps, 18);
    EXPECT_EQ(action->stops, 1);
}

TEST_F(ActionManagerTest, TagsFindAndRemoveOnlyTheirTargetsActions)
{
    Node* node = addNode();
    Node* other = addNode();
    ProbeAction* firstSeven = probe("first7", 10, 7);
    node->runAction(firstSeven);
    node->runAction(probe("second7", 10, 7));
    node->runAction(probe("third7", 10, 7));
    node->runAction(probe("eight", 10, 8));
    other->runAction(probe("other7", 10, 7));

    // With several matches, the one added first is found.
    EXPECT_EQ(node->getActionByTag(7), firstSeven);
    EXPECT_EQ(node->getActionByTag(9), nullptr);

    // Stops a single match, again the one added first, which leaves three of the four.
    node->stopActionByTag(7);
    EXPECT_EQ(journal, (Journal{"first7:stop"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);

    // Takes the remaining matches in the order they were added. The other node's action with the
    // same tag is left running, as tags are looked up per target.
    node->stopAllActionsByTag(7);
    EXPECT_EQ(journal, (Journal{"first7:stop", "second7:stop", "third7:stop"}));
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_NE(node->getActionByTag(8), nullptr);
    EXPECT_NE(other->getActionByTag(7), nullptr);

    journal.clear();
    advanceFrames(1);
    EXPECT_EQ(journal, (Journal{"eight:step@1", "other7:step@1"}));
}

TEST_F(ActionManagerTest, PausedTargetsActionsWaitIncludingOnesAddedWhilePaused)
{
    Node* node = addNode();
    ProbeAction* before = probe("before");
    node->runAction(before);
    advanceFrames(2);

    node->pause();
    ProbeAction* during = probe("during");
    // An action added to a paused node takes on the pause instead of starting by itself.
    node->runAction(during);
    advanceFrames(5);
    EXPECT_EQ(before->steps, 2);
    EXPECT_EQ(during->steps, 0);

    node->resume();
    // The five paused frames are not made up for: each probe gets exactly one step in the next
    // frame.
    advanceFrames(1);
    EXPECT_EQ(before->steps, 3);
    EXPECT_EQ(during->steps, 1);
}

TEST_F(ActionManagerTest, ActionOfANodeOutsideTheSceneStartsWhenTheNodeEnters)
{
    // Held here because no parent holds it yet, and again after it leaves the scene below.
    RefPtr<Node> node(Node::create());
    ProbeAction* action = probe("a");
    node->runAction(action);
    advanceFrames(3);
    EXPECT_EQ(action->steps, 0);

    scene()->addChild(node.get());
    advanceFrames(1);
    EXPECT_EQ(action->steps, 1);

    // Without cleanup the action stays with the node and merely waits, so it is still counted as
    // running.
    node->removeFromParentAndCleanup(false);
    advanceFrames(2);
    EXPECT_EQ(action->steps, 1) << "a node that left the scene is paused";
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, StepMayRemoveItselfAndOthersAndAddNewOnes)
{
    Node* node = addNode();
    RefPtr<ProbeAction> remover(probe("remover"));
    RefPtr<ProbeAction> victim(probe("victim"));
    RefPtr<ProbeAction> newcomer(probe("newcomer"));
    // Runs within the remover's own step on frame 1, while the manager is in the middle of its
    // pass. The victim is next in line and has not been stepped yet.
    remover->onStep = [&] {
        node->stopAction(victim.get());
        node->stopAction(remover.get());
        node->runAction(newcomer.get());
    };
    node->runAction(remover.get());
    node->runAction(victim.get());

    advanceFrames(2);

    // The remover's own stop waits until its step has returned; the victim
    // is never stepped; the newcomer starts with the next frame.
    EXPECT_EQ(journal, (Journal{"remover:step@1", "victim:stop", "remover:stop", "newcomer:step@2"}));
    // The remover was asked to stop while it was stepping; that must give one stop, not a second
    // one when the step returns.
    EXPECT_EQ(remover->steps, 1);
    EXPECT_EQ(remover->stops, 1);
    EXPECT_EQ(victim->steps, 0);
}

TEST_F(ActionManagerTest, StepThatRemovesItsOwnNodeWithCleanupIsSafe)
{
    int deaths = 0;
    auto* node = engine::createAutoreleased<MortalNode>();
    node->deaths = &deaths;
    scene()->addChild(node);
    // Needed for the count below: with the pool still holding a reference, removing the node from
    // the scene would not destroy it.
    advanceFrames(1); // the pool lets go: the scene holds the node alone
    RefPtr<ProbeAction> killer(probe("killer"));
    RefPtr<ProbeAction> sibling(probe("sibling"));
    killer->onStep = [&] {
        // This drops the scene's reference, the last one outside the manager. The node therefore
        // has to survive until the step returns, and deaths becomes 1 only after that.
        node->removeFromParent();
        EXPECT_EQ(deaths, 0) << "the target is retained during its step";
    };
    node->runAction(killer.get());
    node->runAction(sibling.get());

    advanceFrames(1);

    EXPECT_EQ(deaths, 1);
    // Both stop inside the step, in the order they were added: the killer
    // is stopped at once rather than after its step returns.
    EXPECT_EQ(journal, (Journal{"killer:step@2", "killer:stop", "sibling:stop"}));
    EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
    // A stopped action must not keep pointing at a node that no longer exists.
    EXPECT_EQ(killer->getTarget(), nullptr);
    advanceFrames(2);
    EXPECT_EQ(sibling->steps, 0);
    EXPECT_EQ(killer->steps, 1);
}

TEST_F(ActionManagerTest, NodeDestroyedWithoutCleanupTakesItsActionsAlong)
{
    int deaths = 0;
    auto* node = engine::createAutoreleased<MortalNode>();
    node->deaths = &deaths;
    scene()->addChild(node);
    ProbeAction* action = probe("a");
    // Keeps the action readable after the manager has let go of it.
    RefPtr<ProbeAction> watch(action);
    node->runAction(action);
    advanceFrames(1);

    // No cleanup is asked for, but the scene held the last reference, so the node is destroyed
    // here and its destructor has to take the action out of the manager.
    node->removeFromParentAndCleanup(false);
    ASSERT_EQ(deaths, 1);
    EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
    EXPECT_EQ(watch->stops, 1);
    advanceFrames(2);
    EXPECT_EQ(watch->steps, 1);
}

TEST_F(ActionManagerTest, RunningActionIsNotAddedTwice)
{
    testsupport::LogCapture log;
    Node* node = addNode();
    Node* other = addNode();
    ProbeAction* action = probe("a");
    node->runAction(action);
    // An action has a single target, so running it on a second node is refused, and so is adding
    // it to its own node again. A double entry would show as two steps in one frame.
    other->runAction(action);
    node->runAction(action);

    advanceFrames(1);
    EXPECT_EQ(action->steps, 1);
    EXPECT_EQ(action->getTarget(), node);
    EXPECT_TRUE(log.contains("already runs"));
}

TEST_F(ActionManagerTest, StoppedActionCanRunAgain)
{
    Node* node = addNode();
    // The manager drops its reference when the action finishes after five frames, so this one
    // keeps it alive for the second run.
    RefPtr<ProbeAction> action(probe("a", 5.0f / 60));
    node->runAction(action.get());
    advanceFrames(5);
    ASSERT_EQ(node->getNumberOfRunningActions(), 0u);

    node->runAction(action.get());
    advanceFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // One frame of elapsed time, not six: starting again resets the clock.
    EXPECT_NEAR(action->getElapsed(), 1.0 / 60, 1e-6) << "restarted from its beginning";
}

} // namespace
