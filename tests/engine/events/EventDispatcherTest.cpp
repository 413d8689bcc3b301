/*
 * Checks who hears a touch or key, in what order, and for how long. Listeners with a negative
 * fixed priority come first, then those tied to nodes from front to back, then the positive ones.
 * A listener that returns true from its began handler claims the touch and is served its later
 * phases; if it also swallows, nobody behind it hears the touch. Most tests build a small tree,
 * register listeners that write into a shared journal, send touches through the fixture and
 * compare the journal. Others let handlers remove nodes and listeners while an event is being
 * served.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Event;
using engine::EventListenerKeyboard;
using engine::EventListenerTouchOneByOne;
using engine::KeyCode;
using engine::Node;
using engine::RefPtr;
using engine::Touch;
using engine::Vec2;

// Tells a test when the node is really destroyed, as opposed to just being removed from the scene.
struct MortalNode : Node {
    ~MortalNode() override
    {
        if (deaths)
            ++*deaths;
    }
    int* deaths = nullptr;
};

class EventDispatcherTest : public testsupport::EngineTestFixture {
protected:
    // Siblings with the same z are drawn in the order they were added, so the later one is in
    // front and is served earlier.
    Node* addNode(Node* parent, const std::string& name, int z = 0)
    {
        Node* node = Node::create();
        parent->addChild(node, z, name);
        return node;
    }

    // Writes "<name>" on began and "<name>:<phase>#<id>" on the others.
    EventListenerTouchOneByOne* touchListener(const std::string& name, bool claims = false, bool swallows = false)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The values are captured by copy, since the handler runs long after this function has
        // returned.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            journal.push_back(name);
            return claims;
        };
        // Builds one handler per phase. Capturing the bare pointer what is enough, because the
        // callers below pass string literals.
        auto phase = [this, name](const char* what) {
            return [this, name, what](Touch* touch, Event*) {
                journal.push_back(name + ":" + what + "#" + std::to_string(touch->getId()));
            };
        };
        listener->onTouchMoved = phase("moved");
        listener->onTouchEnded = phase("ended");
        listener->onTouchCancelled = phase("cancelled");
        return listener;
    }

    // The node's place in the drawing order decides when the listener is served.
    void onNode(Node* node, engine::EventListener* listener)
    {
        events().addEventListenerWithSceneGraphPriority(listener, node);
    }
    // A negative priority is served before the scene's nodes and a positive one after them; 0 is
    // refused.
    void fixed(int priority, engine::EventListener* listener)
    {
        events().addEventListenerWithFixedPriority(listener, priority);
    }

    // Shared by the handlers of a test, so the sequence of entries is the order of service across
    // listeners.
    std::vector<std::string> journal;
};

// --- Order of service ----------------------------------------------------------

struct OrderCase {
    const char* name;
    const char* claimer;   // returns true from onTouchBegan
    const char* swallower; // has swallowing on
    // The complete journal expected after a single touch down.
    std::vector<std::string> served;
};

class TouchOrderTest : public EventDispatcherTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TouchOrderTest, FixedBelowZeroThenFrontMostNodeThenFixedAboveZero)
{
    const OrderCase& c = GetParam();
    auto listener = [&](const std::string& name) {
        return touchListener(name, name == c.claimer, name == c.swallower);
    };
    // Registered in a scrambled order: only priority and drawing order count.
    fixed(2, listener("late"));
    Node* bg = addNode(scene(), "bg");
    Node* main = addNode(scene(), "main");
    Node* view = addNode(main, "view");
    // With z -1 it is drawn before its parent main, so it is served after main and still ahead of
    // bg.
    Node* under = addNode(main, "under", -1);
    Node* top = addNode(scene(), "top");
    onNode(view, listener("view"));
    onNode(bg, listener("bg"));
    fixed(-3, listener("guard"));
    onNode(top, listener("top"));
    onNode(under, listener("under"));
    fixed(1, listener("after"));
    onNode(main, listener("main"));
    fixed(-4, listener("dialog"));

    touchDown({100, 100});

    EXPECT_EQ(journal, c.served);
}

// Fixed -4 and -3, then the scene from front to back, then fixed 1 and 2. The scene is drawn as
// bg, under, main, view, top, and service runs through that backwards.
const std::vector<std::string> kEveryone{"dialog", "guard", "top", "view", "main", "under", "bg", "after", "late"};

// Only claiming and swallowing together stop a touch; with either alone, everyone is served. The
// listener that stops it is still served itself, so its name ends the list.
INSTANTIATE_TEST_SUITE_P(
    Touches, TouchOrderTest,
    ::testing::Values(OrderCase{"NobodyClaims", "", "", kEveryone},
                      OrderCase{"ClaimWithoutSwallowingPassesOn", "view", "", kEveryone},
                      OrderCase{"SwallowingWithoutClaimPassesOn", "", "view", kEveryone},
                      OrderCase{"SwallowingClaimStops", "view", "view", {"dialog", "guard", "top", "view"}},
                      OrderCase{"FixedGuardSwallowsBeforeTheScene", "guard", "guard", {"dialog", "guard"}},
                      OrderCase{"PositiveFixedComesLast", "after", "after",
                                {"dialog", "guard", "top", "view", "main", "under", "bg", "after"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventDispatcherTest, ZOrderBeatsOrderOfAddingAndInvisibleNodesAreServed)
{
    Node* back = addNode(scene(), "back");
    Node* front = addNode(scene(), "front");
    Node* hidden = addNode(front, "hidden");
    onNode(back, touchListener("back"));
    onNode(front, touchListener("front"));
    onNode(hidden, touchListener("hidden"));
    // Hides the child as well, and yet both are still served: visibility plays no part here.
    front->setVisible(false);

    touchDown({1, 1}, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden", "front", "back"}));

    journal.clear();
    // Raising back lifts it above the whole subtree of front, so it now also precedes hidden, the
    // child of front.
    back->setLocalZOrder(1);
    touchDown({1, 1}, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"back", "hidden", "front"}));
}

// The order of service is worked out again only when something it depends
// on changed; each change must also show in who is served.
TEST_F(EventDispatcherTest, OrderOfServiceIsKeptUntilListenersOrTheSceneGraphChange)
{
    Node* back = addNode(scene(), "back");
    Node* front = addNode(scene(), "front");
    onNode(back, touchListener("back"));
    auto* frontListener = touchListener("front", true);
    onNode(front, frontListener);

    struct Change {
        const char* what;
        std::function<void()> apply;
        // True if the change must cost exactly one new working out of the order, false if it must
        // cost none.
        bool rebuilds;
        std::vector<std::string> served;
    };
    // Filled in by one row of the table and used by later ones, so the rows must run in the order
    // given.
    Node* spare = nullptr;
    // The rows build on each other: front stays hidden, and its listener stays disabled, through
    // to the end. Pausing and disabling change who is served without a rebuild, so they are looked
    // at during service. Pausing back does not silence its child spare, as a pause reaches only
    // the node itself.
    const Change changes[] = {
        {"first touch", [] {}, true, {"front", "back"}},
        {"nothing changed", [] {}, false, {"front", "back"}},
        {"a node moves and hides", [&] { front->setPosition(5, 5); front->setVisible(false); }, false,
         {"front", "back"}},
        {"a z-order changes", [&] { back->setLocalZOrder(2); }, true, {"back", "front"}},
        {"a node is added elsewhere", [&] { spare = addNode(back, "spare"); }, true, {"back", "front"}},
        {"a listener joins", [&] { onNode(spare, touchListener("spare")); }, true, {"spare", "back", "front"}},
        {"a node is paused", [&] { back->pause(); }, false, {"spare", "front"}},
        {"a listener is disabled", [&] { frontListener->setEnabled(false); }, false, {"spare"}},
        {"a node leaves", [&] { back->resume(); spare->removeFromParent(); }, true, {"back"}},
    };
    int id = 0;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        journal.clear();
        uint64_t before = events().getOrderRebuilds();
        // A full touch from down to up, so the count also shows that moving and lifting cause no
        // rebuild of their own.
        touchDown({1, 1}, ++id);
        touchMove({2, 2}, id);
        touchUp({2, 2}, id);
        EXPECT_EQ(events().getOrderRebuilds() - before, change.rebuilds ? 1u : 0u);
        // Only began entries have no colon. The claimed moves and ends of front are left out, as
        // they say nothing about the order.
        std::vector<std::string> began;
        for (const std::string& entry : journal)
            if (entry.find(':') == std::string::npos)
                began.push_back(entry);
        EXPECT_EQ(began, change.served);
    }
}

TEST_F(EventDispatcherTest, ClaimersKeepTheirTouchWhenListenersComeAndGoMidTouch)
{
    Node* backNode = addNode(scene(), "back");
    Node* frontNode = addNode(scene(), "front");
    // Both listeners claim without swallowing, so both own the touch at the same time.
    onNode(backNode, touchListener("back", true));
    auto* front = touchListener("front", true);
    onNode(frontNode, front);

    touchDown({1, 1}, 1);
    uint64_t rebuilds = events().getOrderRebuilds();
    touchMove({2, 2}, 1);
    EXPECT_EQ(events().getOrderRebuilds(), rebuilds) << "a move goes straight to the claimers";
    // The front claimer goes away and a new listener comes mid-touch: the
    // rest is still heard by the remaining claimer only.
    events().removeEventListener(front);
    // It would claim if asked, but it never saw this touch begin, so it gets neither the move nor
    // the end.
    onNode(addNode(scene(), "late"), touchListener("late", true));
    touchMove({3, 3}, 1);
    touchUp({3, 3}, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"front", "back", "front:moved#1", "back:moved#1", "back:moved#1",
                                                 "back:ended#1"}));
}

// --- Claims ----------------------------------------------------------------------

TEST_F(EventDispatcherTest, MovedEndedAndCancelledGoOnlyToTheListenersThatClaimed)
{
    Node* backNode = addNode(scene(), "back");
    Node* frontNode = addNode(scene(), "front");
    // front claims only touch 1 and lets it through; back claims every touch.
    auto* front = touchListener("front");
    // Replaces the handler made by touchListener, to make the claim depend on the touch's id.
    front->onTouchBegan = [this](Touch* touch, Event*) {
        journal.push_back("front");
        return touch->getId() == 1;
    };
    onNode(frontNode, front);
    onNode(backNode, touchListener("back", true));
    // Hears each began but claims nothing, so it must not appear in any later phase.
    fixed(5, touchListener("bystander"));

    touchDown({10, 10}, 1);
    touchDown({50, 50}, 2);
    touchMove({20, 30}, 1);
    touchMove({60, 60}, 2);
    touchUp({25, 35}, 1);
    events().dispatchTouchCancelled(2, {60, 60});

    // Touch 2 was claimed by back alone, so its move and its cancel have one entry each, while the
    // move and the end of touch 1 go to front and then back.
    EXPECT_EQ(journal, (std::vector<std::string>{"front", "back", "bystander", "front", "back", "bystander",
                                                 "front:moved#1", "back:moved#1", "back:moved#2", "front:ended#1",
                                                 "back:ended#1", "back:cancelled#2"}));
    // Ending and cancelling both free the id and drop the claims on it.
    EXPECT_FALSE(events().isTouchActive(1));
    EXPECT_FALSE(events().isTouchActive(2));
    EXPECT_FALSE(front->hasClaimed(1));
}

TEST_F(EventDispatcherTest, TouchKnowsWhereItStartedAndWhereItWasLast)
{
    Node* node = addNode(scene(), "node");
    auto* listener = EventListenerTouchOneByOne::create();
    RefPtr<Touch> seen;
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        // The reference keeps the touch readable after the handler returns. It is the same object
        // that the moves update, which is why the checks below see the latest positions.
        seen = touch;
        return true;
    };
    onNode(node, listener);

    touchDown({10, 20}, 7);
    touchMove({15, 30}, 7);
    touchMove({40, 25}, 7);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->getId(), 7);
    EXPECT_EQ(seen->getStartLocation(), Vec2(10, 20));
    // Previous means the position before the last move, not the start. The delta is the step
    // between the two: (40 - 15, 25 - 30) = (25, -5).
    EXPECT_EQ(seen->getPreviousLocation(), Vec2(15, 30));
    EXPECT_EQ(seen->getLocation(), Vec2(40, 25));
    EXPECT_EQ(seen->getDelta(), Vec2(25, -5));
}

TEST_F(EventDispatcherTest, BeganForAnIdStillDownCancelsTheOldTouchFirst)
{
    // A lost "up" (the mouse left the window) must not leave a claim behind.
    Node* node = addNode(scene(), "node");
    onNode(node, touchListener("view", true, true));
    testsupport::LogCapture log;
    touchDown({1, 1}, 0);
    // The same id goes down again without an up: the claimer first gets a cancel for the old touch
    // and then a new began.
    touchDown({2, 2}, 0);
    touchUp({2, 2}, 0);
    touchMove({3, 3}, 0); // after the end: nobody hears it

    EXPECT_EQ(journal, (std::vector<std::string>{"view", "view:cancelled#0", "view", "view:ended#0"}));
}

TEST_F(EventDispatcherTest, ClaimEndsWhenTheTouchEndsEvenIfTheListenerWasPausedMeanwhile)
{
    Node* node = addNode(scene(), "node");
    auto* listener = touchListener("view", true);
    onNode(node, listener);
    touchDown({1, 1}, 0);
    node->pause();
    // The paused listener is not told about the end, but its claim is dropped all the same.
    // Otherwise the move after resuming would reach it for a touch that is over.
    touchUp({1, 1}, 0);
    node->resume();
    touchMove({5, 5}, 0);

    EXPECT_EQ(journal, (std::vector<std::string>{"view"}));
    EXPECT_FALSE(listener->hasClaimed(0));
}

// --- Who is served -------------------------------------------------------------

struct ServedCase {
    const char* name;
    // Runs after the listener is registered and before the touch, so each case shows what the
    // change does to an existing registration.
    std::function<void(Node* parent, Node* node)> change;
    bool served;
};

class ServedNodeTest : public EventDispatcherTest, public ::testing::WithParamInterface<ServedCase> {};

TEST_P(ServedNodeTest, OnlyListenersOfRunningUnpausedNodesAreServed)
{
    Node* parent = addNode(scene(), "parent");
    // Held by the test, so the cases that take the node out of the tree can go on using it.
    RefPtr<Node> node(addNode(parent, "node"));
    onNode(node.get(), touchListener("node"));

    GetParam().change(parent, node.get());
    touchDown({1, 1});

    EXPECT_EQ(!journal.empty(), GetParam().served);
}

// What counts is whether the node itself is running and not paused. Removal without cleanup only
// silences the listener, and adding the node back revives it. Removal with cleanup drops the
// registration, so adding the node back does not help. A paused parent does not silence its child,
// but a parent that leaves the scene takes the child along.
INSTANTIATE_TEST_SUITE_P(
    Nodes, ServedNodeTest,
    ::testing::Values(ServedCase{"Running", [](Node*, Node*) {}, true},
                      ServedCase{"Invisible", [](Node*, Node* n) { n->setVisible(false); }, true},
                      ServedCase{"Paused", [](Node*, Node* n) { n->pause(); }, false},
                      ServedCase{"ResumedAfterPause", [](Node*, Node* n) { n->pause(); n->resume(); }, true},
                      ServedCase{"OnlyParentPaused", [](Node* p, Node*) { p->pause(); }, true},
                      ServedCase{"RemovedWithoutCleanup",
                                 [](Node*, Node* n) { n->removeFromParentAndCleanup(false); }, false},
                      ServedCase{"ParentLeftTheScene",
                                 [](Node* p, Node*) {
                                     // The scene may hold the last reference to the parent, so it
                                     // is kept alive until the removal has returned.
                                     RefPtr<Node> keep(p);
                                     p->removeFromParentAndCleanup(false);
                                 },
                                 false},
                      ServedCase{"AddedBackAfterRemovalWithoutCleanup",
                                 [](Node* p, Node* n) {
                                     n->removeFromParentAndCleanup(false);
                                     p->addChild(n);
                                 },
                                 true},
                      ServedCase{"RemovedWithCleanupAndAddedBack",
                                 [](Node* p, Node* n) {
                                     n->removeFromParent();
                                     p->addChild(n);
                                 },
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventDispatcherTest, ListenerOfANodeOutsideTheSceneWaitsUntilItEnters)
{
    RefPtr<Node> node(Node::create());
    // Registering is accepted before the node is in a scene; the listener just goes unserved until
    // then.
    onNode(node.get(), touchListener("node"));
    touchDown({1, 1}, 1);
    EXPECT_TRUE(journal.empty());

    scene()->addChild(node.get());
    touchDown({1, 1}, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"node"}));
}

// --- Handlers that change the world ----------------------------------------------

TEST_F(EventDispatcherTest, HandlerMayRemoveItsOwnViewAndOtherListeners)
{
    int deaths = 0;
    Node* behind = addNode(scene(), "behind");
    Node* victimNode = addNode(scene(), "victim");
    auto* view = engine::createAutoreleased<MortalNode>();
    view->deaths = &deaths;
    scene()->addChild(view);
    onNode(behind, touchListener("behind", true));
    onNode(victimNode, touchListener("victim"));
    auto* own = touchListener("view", true);
    own->onTouchBegan = [&](Touch*, Event*) {
        journal.push_back("view");
        // Removes the node whose handler is running, and then one that would have been served
        // next. The first must stay alive until the handler returns, and the second must be
        // skipped in this same dispatch.
        view->removeFromParent();
        victimNode->removeFromParent();
        // Joins with the next event, not this one.
        fixed(1, touchListener("newcomer"));
        EXPECT_EQ(deaths, 0) << "kept alive while its handler runs";
        return true;
    };
    onNode(view, own);
    advanceFrames(1); // drain the pool: the scene holds the only reference

    touchDown({1, 1}, 1);
    // The node is gone as soon as the dispatch is over, with no further frame needed.
    EXPECT_EQ(deaths, 1);
    touchUp({1, 1}, 1);
    touchDown({1, 1}, 2);

    // In touch 1 the view is served and the victim skipped, and behind claims. The end reaches
    // behind alone, because the view's claim went with it. Touch 2 finds behind and then newcomer,
    // whose fixed priority of 1 comes after the scene.
    EXPECT_EQ(journal, (std::vector<std::string>{"view", "behind", "behind:ended#1", "behind", "newcomer"}));
}

TEST_F(EventDispatcherTest, HandlerMayRemoveItsViewWhenTheTouchEnds)
{
    int deaths = 0;
    auto* view = engine::createAutoreleased<MortalNode>();
    view->deaths = &deaths;
    scene()->addChild(view);
    auto* listener = touchListener("view", true, true);
    listener->onTouchEnded = [&](Touch*, Event*) {
        journal.push_back("view:ended");
        view->removeFromParent();
    };
    onNode(view, listener);
    advanceFrames(1); // drain the pool: the scene holds the only reference

    tap({1, 1});
    EXPECT_EQ(deaths, 1);
    // With the view gone, the second tap adds nothing to the journal.
    tap({1, 1});
    EXPECT_EQ(journal, (std::vector<std::string>{"view", "view:ended"}));
    // Removing the node took its listener out of the dispatcher too, even though the listener was
    // in the middle of its own call.
    EXPECT_EQ(events().getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, ReRegisteringARemovedListenerDuringDispatchWaitsForTheNextEvent)
{
    Node* front = addNode(scene(), "front");
    // With z -1 it lies behind front, so its listener is still waiting its turn when the front
    // handler runs.
    Node* back = addNode(scene(), "back", -1);
    auto* later = touchListener("back");
    onNode(back, later);
    auto* first = touchListener("front");
    first->onTouchBegan = [&](Touch*, Event*) {
        journal.push_back("front");
        // Taking the listener out and putting it back makes it a new registration. It must not
        // slip into the round in progress through its old place, so this touch is heard by front
        // alone.
        events().removeEventListener(later);
        onNode(back, later);
        return false;
    };
    onNode(front, first);

    touchDown({1, 1}, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"front"}));
}

// --- Keys ------------------------------------------------------------------------

TEST_F(EventDispatcherTest, BackKeyReachesKeyListenersInTheSameOrderAsTouches)
{
    // Tells the back key from all others in the journal, so a wrong key code would show up as
    // "other".
    auto keyListener = [this](const std::string& name) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [this, name](KeyCode key, Event*) {
            journal.push_back(name + (key == KeyCode::KEY_BACK ? ":back down" : ":other down"));
        };
        listener->onKeyReleased = [this, name](KeyCode key, Event*) {
            journal.push_back(name + (key == KeyCode::KEY_BACK ? ":back up" : ":other up"));
        };
        return listener;
    };
    Node* bg = addNode(scene(), "bg");
    Node* paused = addNode(scene(), "paused");
    Node* top = addNode(scene(), "top");
    fixed(1, keyListener("after"));
    onNode(bg, keyListener("bg"));
    onNode(paused, keyListener("paused"));
    onNode(top, keyListener("top"));
    fixed(-4, keyListener("dialog"));
    // The paused node lies between bg and top, and must be missing from both the press and the
    // release.
    paused->pause();

    pressBack();
    // The press goes through all listeners before the release starts. Keys have no claims: each
    // listener hears both halves.
    EXPECT_EQ(journal, (std::vector<std::string>{"dialog:back down", "top:back down", "bg:back down",
                                                 "after:back down", "dialog:back up", "top:back up",
                                                 "bg:back up", "after:back up"}));

    journal.clear();
    auto* stopper = EventListenerKeyboard::create();
    stopper->onKeyReleased = [this](KeyCode, Event* event) {
        journal.push_back("stopper");
        // Ends the round for this event. The node was added last and is in front, so only dialog
        // with its priority of -4 comes earlier; top, bg and after hear nothing.
        event->stopPropagation();
    };
    onNode(addNode(scene(), "stopper"), stopper);
    // Sent without a press before it, and still delivered.
    events().dispatchKeyReleased(KeyCode::KEY_A);
    EXPECT_EQ(journal, (std::vector<std::string>{"dialog:other up", "stopper"}));
}

// --- Registration ----------------------------------------------------------------

TEST_F(EventDispatcherTest, RefusesRegistrationsThatCouldNeverBeServed)
{
    testsupport::LogCapture log;
    Node* node = addNode(scene(), "node");

    // Priority 0 is refused because it lies between the negative and the positive ones, where the
    // listeners tied to nodes are served.
    fixed(0, touchListener("zero"));
    EXPECT_TRUE(log.contains("priority 0"));

    // Created directly, because touchListener would have filled in the handlers.
    auto* empty = EventListenerTouchOneByOne::create();
    onNode(node, empty);
    EXPECT_TRUE(log.contains("no handler"));
    EXPECT_FALSE(empty->isRegistered());

    onNode(nullptr, touchListener("nowhere"));
    EXPECT_TRUE(log.contains("without a node"));

    auto* twice = touchListener("twice");
    onNode(node, twice);
    // The second registration is refused and the first one stays as it was, so the listener is
    // counted once and hears the touch once.
    fixed(3, twice);
    EXPECT_TRUE(log.contains("already registered"));

    EXPECT_EQ(events().getListenerCount(), 1u);
    touchDown({1, 1});
    EXPECT_EQ(journal, (std::vector<std::string>{"twice"}));
}

TEST_F(EventDispatcherTest, TargetOperationsReachTheSubtreeOnlyWhenRecursive)
{
    Node* parent = addNode(scene(), "parent");
    Node* child = addNode(parent, "child");
    onNode(parent, touchListener("parent"));
    onNode(child, touchListener("child"));

    // Without the second argument only the node's own listeners are paused, so the child still
    // hears the touch.
    events().pauseEventListenersForTarget(parent);
    touchDown({1, 1}, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"child"}));

    journal.clear();
    events().pauseEventListenersForTarget(parent, true);
    touchDown({1, 1}, 2);
    EXPECT_TRUE(journal.empty());

    events().resumeEventListenersForTarget(parent, true);
    // Both listeners go, the child's through the recursion, which leaves none registered.
    events().removeEventListenersForTarget(parent, true);
    EXPECT_EQ(events().getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, DisabledListenerStaysRegisteredButHearsNothing)
{
    Node* node = addNode(scene(), "node");
    auto* listener = touchListener("node", true);
    onNode(node, listener);
    listener->setEnabled(false);
    tap({1, 1}, 1);
    listener->setEnabled(true);
    tap({1, 1}, 2);

    // The first tap leaves no trace. The second is claimed and so brings both its began and its
    // end, without registering the listener again.
    EXPECT_EQ(journal, (std::vector<std::string>{"node", "node:ended#2"}));
}

} // namespace
