/*
 * Exercises the node tree: child order and drawing, transforms, lookup by path, cascading colour
 * and opacity, and what happens to actions, timers and touch listeners when a node enters, leaves,
 * pauses or dies. Tests build small trees with add(), usually under the scene, then run frames and
 * taps and compare counters with the expected number. A node counts as running only while its tree
 * is in the scene, and the later tests rest on that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/ProbeAction.h"

namespace {

using engine::Color3B;
using engine::Node;
using engine::Rect;
using engine::RefPtr;
using engine::Vec2;
using testsupport::ProbeAction;

class NodeTest : public testsupport::EngineTestFixture {
protected:
    // The parent keeps the new node alive and the returned pointer owns nothing. Tests that take a
    // node out and use it again hold it in a RefPtr.
    Node* add(Node* parent, const std::string& name, int z = 0)
    {
        Node* node = Node::create();
        parent->addChild(node, z, name);
        return node;
    }

    static std::vector<std::string> names(const Node* parent)
    {
        std::vector<std::string> result;
        for (const Node* child : parent->getChildren())
            result.push_back(child->getName());
        return result;
    }

    // A touch listener on node that counts the touches it is offered.
    engine::EventListenerTouchOneByOne* countTouches(Node* node, int* count)
    {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The counter is captured by address, so the caller's variable must outlive the listener's
        // use.
        listener->onTouchBegan = [count](engine::Touch*, engine::Event*) {
            ++*count;
            // Leaves the touch unclaimed: the listener gets nothing more of it, and one tap adds
            // exactly one.
            return false;
        };
        events().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
};

// Writes its name when drawn.
struct DrawnNode : Node {
    // Uses the journal without a check, so it must be set before the first visit.
    void draw(engine::Renderer&, const engine::AffineTransform&) override { journal->push_back(getName()); }
    std::vector<std::string>* journal = nullptr;
};

TEST_F(NodeTest, ChildrenKeepTheOrderOfAddingWithinAZOrderAndAreDrawnSo)
{
    std::vector<std::string> drawn;
    auto drawnNode = [&](Node* parent, const std::string& name, int z) {
        // Autoreleased, so the parent's reference is what keeps the node once it is added.
        auto* node = engine::createAutoreleased<DrawnNode>();
        node->journal = &drawn;
        parent->addChild(node, z, name);
        return node;
    };
    Node* parent = drawnNode(scene(), "parent", 0);
    drawnNode(parent, "a", 0);
    drawnNode(parent, "b", -1);
    Node* c = drawnNode(parent, "c", 0);
    drawnNode(parent, "d", 2);
    drawnNode(parent, "e", -1);

    // Sorted by z first: b and e at -1, a and c at 0, d at 2. Equal values keep the order of
    // adding.
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "e", "a", "c", "d"}));

    // c was added after b but before e, so it lands between them. What counts is when a node was
    // added, not when its z changed.
    c->setLocalZOrder(-1);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "c", "e", "a", "d"}));

    auto renderer = engine::Renderer::createHeadless(64, 64);
    ASSERT_NE(renderer, nullptr);
    parent->visit(*renderer, engine::AffineTransform::identity());
    // Children with a negative z are drawn before their parent, the others after it, so "parent"
    // stands in the middle.
    EXPECT_EQ(drawn, (std::vector<std::string>{"b", "c", "e", "parent", "a", "d"}));

    drawn.clear();
    parent->getChildByName("a")->setVisible(false);
    parent->visit(*renderer, engine::AffineTransform::identity());
    EXPECT_EQ(drawn, (std::vector<std::string>{"b", "c", "e", "parent", "d"}));
}

// One transform with its results worked out by hand. The child is the same in each case: 10 x 10,
// placed at (10, 20), so its corner is (20, 30) in the parent's space.
struct GeometryCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    engine::Size size;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Rect boundingBox;  // of the parent, in the scene
    Vec2 anchorWorld;  // the parent's anchor point in the world
    Vec2 childOrigin;  // world position of (0, 0) of a child placed at (10, 20)
    Vec2 childCorner;  // world position of (10, 10) of that child
};

class NodeGeometryTest : public NodeTest, public ::testing::WithParamInterface<GeometryCase> {};

// Allows for the rounding of a rotation in floating point. The label tells which of the checks in
// one case failed.
void expectNear(const Vec2& actual, const Vec2& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

TEST_P(NodeGeometryTest, BoundingBoxAndConversionsFollowTheParentsTransform)
{
    const GeometryCase& c = GetParam();
    Node* parent = add(scene(), "parent");
    parent->setContentSize(c.size);
    parent->setAnchorPoint(c.anchor);
    parent->setPosition(c.position);
    parent->setScale(c.scaleX, c.scaleY);
    parent->setRotation(c.rotation);
    parent->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    Node* child = add(parent, "child");
    child->setContentSize({10, 10});
    child->setPosition(10, 20);

    Rect box = parent->getBoundingBox();
    expectNear(box.origin, c.boundingBox.origin, "box origin");
    expectNear(box.size.toVec2(), c.boundingBox.size.toVec2(), "box size");
    // The AR variant measures from the anchor point, so (0, 0) gives the anchor itself.
    expectNear(parent->convertToWorldSpaceAR({0, 0}), c.anchorWorld, "anchor");
    expectNear(child->convertToWorldSpace({0, 0}), c.childOrigin, "child origin");
    // The child's anchor is its origin, so its position stands there too.
    expectNear(child->getWorldPosition(), c.childOrigin, "child's position");
    expectNear(child->convertToWorldSpace({10, 10}), c.childCorner, "child corner");
    // The same pairs of points backwards, which shows that each conversion undoes the other.
    expectNear(child->convertToNodeSpace(c.childCorner), {10, 10}, "back into the child");
    expectNear(parent->convertToNodeSpace(c.childOrigin), {10, 20}, "back into the parent");
}

// For the rotated case the child's origin (10, 20) gives (2 * 20, 400 - 2 * 10) = (40, 380), and
// its corner (20, 30) gives (60, 360).
INSTANTIATE_TEST_SUITE_P(
    Transforms, NodeGeometryTest,
    ::testing::Values(
        // Clockwise quarter turn at twice the size: parent space (x, y) lands
        // at (2y, 400 - 2x).
        GeometryCase{"RotatedAndScaled", {100, 200}, {0.5f, 0.5f}, {200, 100}, 2, 2, 90, false,
                     {0, 0, 200, 400}, {100, 200}, {40, 380}, {60, 360}},
        // (x, y) lands at (2x + 50, y / 2 + 50).
        GeometryCase{"NonUniformScale", {50, 50}, {0, 0}, {100, 100}, 2, 0.5f, 0, false,
                     {50, 50, 200, 50}, {50, 50}, {70, 60}, {90, 65}},
        // Like a layer: the unscaled bottom-left sits at the position and
        // scaling happens about the anchor: (x, y) lands at (2x - 40, 2y - 40).
        GeometryCase{"IgnoredAnchor", {10, 10}, {0.5f, 0.5f}, {100, 100}, 2, 2, 0, true,
                     {-40, -40, 200, 200}, {60, 60}, {-20, 0}, {0, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, ChildByPathFollowsNamesDownAndStopsAtTheFirstMissingStep)
{
    // This tree is never put in the scene, so the test has to hold the root itself.
    RefPtr<Node> root(Node::create());
    Node* a = add(root.get(), "a");
    Node* b = add(a, "b");
    add(root.get(), "b"); // a "b" beside "a" is not "a/b"
    Node* c = add(b, "c");
    // "a/c" fails because each step looks only at direct children, and c is one level deeper. A
    // trailing slash asks for one more child and finds none, and an empty path gives null, not the
    // node itself.
    const struct {
        const char* path;
        Node* expected;
    } cases[] = {
        {"a", a}, {"a/b", b}, {"a/b/c", c}, {"a/c", nullptr}, {"x/b", nullptr}, {"a/b/", nullptr}, {"", nullptr},
    };
    for (const auto& row : cases)
        EXPECT_EQ(root->getChildByPath(row.path), row.expected) << '"' << row.path << '"';
}

TEST_F(NodeTest, ChildBoxUnderANestedRotationIsInItsParentsSpace)
{
    // The bounding box is in the parent's space: the grandparent's turn does
    // not change it, but it does change the world position.
    Node* grandparent = add(scene(), "grandparent");
    // A half turn about (500, 500) sends (x, y) to (500 - x, 500 - y). The far corner is (100 + 40
    // / 2, 20 / 2) = (120, 10) in the grandparent's space and so (380, 490) in the world.
    grandparent->setRotation(180);
    grandparent->setPosition(500, 500);
    Node* parent = add(grandparent, "parent");
    parent->setContentSize({40, 20});
    parent->setPosition(100, 0);
    parent->setScale(0.5f);

    Rect box = parent->getBoundingBox();
    expectNear(box.origin, {100, 0}, "box origin");
    expectNear(box.size.toVec2(), {20, 10}, "box size");
    expectNear(parent->convertToWorldSpace({40, 20}), {380, 490}, "far corner");
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyThroughNodesThatAskForIt)
{
    Node* parent = add(scene(), "parent");
    Node* child = add(parent, "child");
    Node* grandchild = add(child, "grandchild");
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    child->setOpacity(128);

    // 128 * 128 / 255 is about 64. The parent's flag decides whether its opacity reaches the
    // child.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255) << "the child does not cascade";
    child->setCascadeOpacityEnabled(true);
    // Switching the flag on passes the child's displayed 64 down, not its own 128, so the
    // grandchild gets the parent's share too.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    Node* late = add(child, "late");
    EXPECT_EQ(late->getDisplayedOpacity(), 64) << "a child added later folds in at once";
    // Switching it off is worked through the whole branch: the child returns to its own 128, and
    // the grandchild follows because the child still cascades.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getOpacity(), 128) << "own opacity is untouched";

    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 128, 0});
    child->setColor({128, 255, 255});
    // Per channel: 255 * 128 / 255 = 128, 128 * 255 / 255 = 128, 0 * 255 / 255 = 0.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));
    // Colour has a flag of its own. The child cascades opacity but not colour, so the grandchild
    // stays white.
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B::white());
    parent->setColor(Color3B::white());
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));
}

TEST_F(NodeTest, EnterRunsParentFirstAndExitChildrenFirst)
{
    std::vector<std::string> hooks;
    RefPtr<Node> a(Node::create());
    Node* b = add(a.get(), "b");
    Node* c = add(b, "c");
    // The name is captured by value, because the reference passed in is gone by the time the hooks
    // run.
    auto watch = [&](Node* node, const std::string& name) {
        node->setOnEnterCallback([&hooks, node, name] {
            hooks.push_back("enter " + name + (node->isRunning() ? " running" : " stopped"));
        });
        node->setOnExitCallback([&hooks, node, name] {
            hooks.push_back("exit " + name + (node->isRunning() ? " running" : " stopped"));
        });
    };
    watch(a.get(), "a");
    watch(b, "b");
    watch(c, "c");
    EXPECT_FALSE(c->isRunning()) << "a tree outside the scene does not run";

    scene()->addChild(a.get());
    EXPECT_TRUE(c->isRunning());
    scene()->removeChild(a.get());
    EXPECT_FALSE(b->isRunning());

    // A node already counts as running inside its own enter hook and no longer does inside its
    // exit hook. Leaving goes through the branch in reverse order.
    EXPECT_EQ(hooks, (std::vector<std::string>{"enter a running", "enter b running", "enter c running",
                                               "exit c stopped", "exit b stopped", "exit a stopped"}));
}

struct RemovalCase {
    const char* name;
    bool cleanup;
    // Whether the action, the timer and the listener go on once the parent is back in the scene.
    bool runsAfterReadding;
};

class NodeRemovalTest : public NodeTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(NodeRemovalTest, RemovalPausesTheSubtreeAndCleanupStopsItForGood)
{
    const RemovalCase& c = GetParam();
    // Holds the parent while it is outside the tree, so that it can be added again.
    RefPtr<Node> parent(add(scene(), "parent"));
    Node* child = add(parent.get(), "child");
    RefPtr<ProbeAction> action(ProbeAction::create("a", 10.0f, nullptr));
    child->runAction(action.get());
    int ticks = 0, touches = 0;
    // An interval of 0 means once per frame, so ticks can be compared with the number of frames.
    child->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    countTouches(child, &touches);
    advanceFrames(1);
    tap({1, 1});

    parent->removeFromParentAndCleanup(c.cleanup);
    // Three frames and a tap while detached must leave each counter at 1, with or without cleanup.
    advanceFrames(3);
    tap({1, 1});
    EXPECT_EQ(action->steps, 1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(touches, 1);

    scene()->addChild(parent.get());
    advanceFrames(1);
    tap({1, 1});
    // One more frame and one more tap add 1 if the work was only paused, 0 if cleanup ended it.
    // The same number serves as the count of running actions, since the child had just one.
    const int more = c.runsAfterReadding ? 1 : 0;
    EXPECT_EQ(action->steps, 1 + more);
    EXPECT_EQ(ticks, 1 + more);
    EXPECT_EQ(touches, 1 + more);
    EXPECT_EQ(child->getNumberOfRunningActions(), static_cast<size_t>(more));
    EXPECT_EQ(child->isScheduled("tick"), c.runsAfterReadding);
}

INSTANTIATE_TEST_SUITE_P(Removal, NodeRemovalTest,
                         ::testing::Values(RemovalCase{"WithCleanup", true, false},
                                           RemovalCase{"WithoutCleanup", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, PausedNodeStopsItsOwnWorkButNotItsChildrensAndStaysPausedAcrossReentry)
{
    RefPtr<Node> node(add(scene(), "node"));
    Node* child = add(node.get(), "child");
    RefPtr<ProbeAction> own(ProbeAction::create("own", 10.0f, nullptr));
    RefPtr<ProbeAction> childs(ProbeAction::create("child", 10.0f, nullptr));
    node->runAction(own.get());
    child->runAction(childs.get());
    int ticks = 0, touches = 0;
    node->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    countTouches(node.get(), &touches);

    // Paused before the first frame, so each of the node's own counters must still be 0 until
    // resume().
    node->pause();
    EXPECT_TRUE(node->isPaused());
    advanceFrames(2);
    tap({1, 1});
    // Leaving and entering normally pauses and resumes a node. A pause asked for by the caller
    // must not be lifted on the way.
    node->removeFromParentAndCleanup(false);
    scene()->addChild(node.get());
    advanceFrames(2);
    tap({1, 1});
    EXPECT_EQ(own->steps, 0);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(touches, 0);
    // Two frames before the removal and two after the return. No frame runs in between, and the
    // paused parent does not hold its child back.
    EXPECT_EQ(childs->steps, 4);

    node->resume();
    advanceFrames(1);
    tap({1, 1});
    EXPECT_EQ(own->steps, 1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(touches, 1);
}

TEST_F(NodeTest, NodeDestroyedWithoutCleanupLeavesNoTimersOrListenersBehind)
{
    Node* node = add(scene(), "node");
    int ticks = 0, touches = 0;
    node->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    countTouches(node, &touches);
    advanceFrames(1); // the scene holds the only reference now
    // Kept only as a key for asking the scheduler. The object is gone by then and must not be
    // read.
    const engine::Ref* gone = node;

    // Drops the last reference, so the node is destroyed although cleanup was not asked for, and
    // its destruction has to unregister the timer and the listener.
    node->removeFromParentAndCleanup(false);
    advanceFrames(2);
    tap({1, 1});

    EXPECT_EQ(ticks, 1);
    // No tap came before the removal, so a single touch here would mean that a listener outlived
    // its node.
    EXPECT_EQ(touches, 0);
    // The listener is really unregistered, not merely silent.
    EXPECT_EQ(events().getListenerCount(), 0u);
    EXPECT_FALSE(director().getScheduler().isScheduled("tick", gone));
}

} // namespace
