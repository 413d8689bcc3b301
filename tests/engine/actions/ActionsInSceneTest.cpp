// Actions run by the director on nodes of the running scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/WeakPtr.h"
#include "engine/scene/Node.h"
#include "engine/singletons/EngineSingletons.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace engine;

using Entries = std::vector<std::string>;

// Sets a flag when the node that carries it is destroyed.
class DeathFlag : public Ref {
public:
    // The flag belongs to the test and has to outlive the object, since the destructor writes
    // through the pointer.
    explicit DeathFlag(bool* flag) : flag_(flag) {}
    ~DeathFlag() override { *flag_ = true; }

private:
    bool* flag_;
};

// Notes compare as "name@frame". The frame is worked out when the call-back runs, relative to
// start_, so markStart() belongs right before runAction(); otherwise frames spent on setup or
// earlier cases would be counted in.
class ActionsInSceneTest : public testsupport::EngineTestFixture {
protected:
    // A call-back noting the frame it ran on, counted from the start.
    CallFunc* note(const std::string& name)
    {
        return CallFunc::create([this, name] { notes_.push_back(name + "@" + std::to_string(frame() - start_)); });
    }
    void markStart() { start_ = frame(); }

    Entries notes_;
    uint64_t start_ = 0;
};

TEST_F(ActionsInSceneTest, TheDirectorStepsSequencesFromTheFirstFrame)
{
    Node* node = Node::create();
    scene()->addChild(node);
    markStart();
    // Each delay is 18 frames, so the call-backs are due on frames 18, 36 and 54. A part that
    // began a frame late after the one before it would push B and C back.
    node->runAction(Sequence::create({DelayTime::create(0.3f), note("A"), DelayTime::create(0.3f), note("B"),
                                      DelayTime::create(0.3f), note("C")}));
    // Exactly 18 frames: A has to run on the last of them, not on the one after.
    advance(0.3);
    EXPECT_EQ(notes_, Entries{"A@18"});
    advance(0.6);
    EXPECT_EQ(notes_, (Entries{"A@18", "B@36", "C@54"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Removing a node with cleanup stops its actions, including the one whose call-back is running.
// Each case nests that call-back in a different kind of container, and all of them have to stop
// there without running another part.
TEST_F(ActionsInSceneTest, ACallBackMayRemoveItsOwnNodeMidSequence)
{
    struct Case {
        const char* name;
        // remove is the part that takes the node away, B and C come later.
        std::function<Action*(FiniteTimeAction* remove, FiniteTimeAction* b, FiniteTimeAction* c)> build;
    };
    // Makes a new delay at each use, because the same action object can't serve as two parts.
    auto delay = [] { return DelayTime::create(0.1f); };
    const Case cases[] = {
        {"sequence", [&](auto* remove, auto* b, auto* c) { return Sequence::create({delay(), remove, b, delay(), c}); }},
        {"spawn",
         [&](auto* remove, auto* b, auto* c) {
             // Both children are due on frame 6, so B has to be dropped although its time has come
             // in the very same step.
             return Sequence::create(
                 Spawn::create(Sequence::create(delay(), remove), Sequence::create(delay(), b)), c);
         }},
        {"repeat",
         [&](auto* remove, auto* b, auto* c) {
             // Two more rounds would follow, and each of them would run the removal and B again.
             return Sequence::create({Repeat::create(Sequence::create({delay(), remove, b}), 3), c});
         }},
        {"forever",
         [&](auto* remove, auto* b, auto* c) {
             // This one never finishes by itself, so only the removal can end it.
             return RepeatForever::create(Sequence::create({delay(), remove, b, c}));
         }},
    };
    for (bool byRemoveSelf : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (byRemoveSelf ? " with RemoveSelf" : " with a CallFunc"));
            notes_.clear();
            bool destroyed = false;
            std::string seen;
            Node* node = Node::create();
            node->setUserObject(new DeathFlag(&destroyed));
            // The new object starts with one reference and the node takes its own. Giving up the
            // first leaves the node as sole owner, so the flag is set exactly when the node goes.
            node->getUserObject()->release();
            scene()->addChild(node);
            FiniteTimeAction* remove = RemoveSelf::create();
            if (!byRemoveSelf) {
                // Uses its own captured state after the node has gone.
                remove = CallFunc::create([node, &seen, text = std::string(64, 'x')] {
                    // Cleanup stops the action that owns this very lambda, yet the next line still
                    // reads a captured string. At 64 characters the text doesn't fit the usual
                    // small-string buffer, so it sits on the heap and would be gone if the lambda
                    // were destroyed too early.
                    node->removeFromParentAndCleanup(true);
                    seen = text;
                });
            }
            markStart();
            node->runAction(c.build(remove, note("B"), note("C")));
            // The removal comes on frame 6. These 30 frames also cover the times when C and the
            // later repeat rounds would have been due.
            advance(0.5);
            EXPECT_TRUE(notes_.empty()) << "nothing after the removal runs";
            EXPECT_TRUE(destroyed);
            EXPECT_EQ(scene()->getChildrenCount(), 0u);
            EXPECT_EQ(director().getActionManager().getNumberOfRunningActions(), 0u);
            if (!byRemoveSelf) {
                EXPECT_EQ(seen, std::string(64, 'x'));
            }
        }
    }
}

TEST_F(ActionsInSceneTest, ANodeTakenOutWithoutCleanupCarriesOnWhenAddedBack)
{
    // Keeps the node alive while it has no parent.
    RefPtr<Node> node(Node::create());
    scene()->addChild(node.get());
    markStart();
    // Takes the node out on frame 6. A is due at that same moment but must wait, as the node is
    // already off the scene.
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&node] {
                                          node->removeFromParentAndCleanup(false);
                                      }),
                                      note("A"), DelayTime::create(0.1f), note("B")}));
    advance(0.1);
    EXPECT_EQ(node->getParent(), nullptr);
    // 30 more frames off the scene, which brings the count to 36 while the sequence stands still.
    advance(0.5);
    EXPECT_TRUE(notes_.empty()) << "a node off the scene waits";

    scene()->addChild(node.get());
    // The sequence goes on from its own frame 6. Frame 37 is its seventh step: it runs A and
    // already uses one frame of the second delay. B is due on its twelfth step, five frames later,
    // on frame 42.
    advanceFrames(1);
    EXPECT_EQ(notes_, Entries{"A@37"});
    advance(0.1);
    EXPECT_EQ(notes_, (Entries{"A@37", "B@42"}));
}

TEST_F(ActionsInSceneTest, ACallBackOnAnotherNodeLeavesAnItemThatWasCleanedUpAlone)
{
    // The guide-hand shape: a timer on one node, the item it changes on
    // another, which the step may remove (and clean up) in the meantime.
    for (bool removeItem : {false, true}) {
        SCOPED_TRACE(removeItem ? "item removed" : "item kept");
        bool destroyed = false;
        bool fired = false;
        Node* runner = Node::create();
        Node* item = Node::create();
        item->setUserObject(new DeathFlag(&destroyed));
        item->getUserObject()->release();
        scene()->addChild(runner);
        scene()->addChild(item);
        // Long enough to be still running when the item goes. The reference outlives the item, so
        // the test can look at what the action remembers afterwards.
        RefPtr<Action> itemsOwn(DelayTime::create(5));
        item->runAction(itemsOwn.get());
        // The weak pointer turns null when the item is destroyed, so the call-back can still fire
        // on the runner and simply skip the item.
        runner->runAction(Sequence::create(DelayTime::create(0.5f),
                                           CallFunc::create([&fired, target = WeakPtr<Node>(item)] {
                                               fired = true;
                                               if (target)
                                                   target->setVisible(false);
                                           })));
        // Six frames, well before the timer fires on frame 30. They also let the autorelease pool
        // drop the item, so that removing it destroys it.
        advance(0.1);
        if (removeItem)
            item->removeFromParentAndCleanup(true);
        advance(0.5);

        EXPECT_TRUE(fired);
        EXPECT_EQ(destroyed, removeItem);
        if (removeItem) {
            // An action kept past its node's death forgets the node too.
            EXPECT_EQ(itemsOwn->getOriginalTarget(), nullptr);
            EXPECT_EQ(itemsOwn->getTarget(), nullptr);
        } else {
            EXPECT_FALSE(item->isVisible());
            EXPECT_EQ(itemsOwn->getOriginalTarget(), item);
        }
        // Clears the scene for the next round. It has to happen inside the loop body, because a
        // kept item is destroyed here and writes to this round's flag.
        scene()->removeAllChildren();
    }
}

} // namespace

// Here the node stays alive and only its actions are stopped, so the rest of the sequence can't be
// kept back by the node's death. The test sets up the director itself instead of using the
// fixture.
TEST(ActionsStoppedFromInsideTest, ACallBackThatStopsItsNodesActionsEndsTheRestOfTheSequence)
{
    testsupport::LogCapture quiet;
    auto& director = Director::getInstance();
    director.setOpenGLView(GLView::createWithFrameSize("test", {100, 100}));
    director.runWithScene(Scene::create());
    Node* node = Node::create();
    director.getRunningScene()->addChild(node);
    int laterParts = 0;
    // The second part takes no time and is due together with the first, so it checks the step in
    // progress. The last part, 0.1 s later, checks the frames after it.
    node->runAction(Sequence::create({CallFunc::create([node] { node->stopAllActions(); }),
                                      CallFunc::create([&laterParts] { ++laterParts; }),
                                      DelayTime::create(0.1f),
                                      CallFunc::create([&laterParts] { ++laterParts; })}));
    director.advance(0.5);
    EXPECT_EQ(laterParts, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // No fixture cleans up here, so the director and its scene would otherwise carry over into the
    // next test.
    engine::EngineSingletons::destroyAll();
}
