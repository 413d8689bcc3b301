/*
 * Checks the two hands that show the player what to do: one taps at a node, the other glides from
 * a node to a node or a point. Both are sprites on the effect layer, found by the names click_head
 * and move_head, and at most one hand of either kind is shown at a time. The nodes pointed at live
 * under a separate parent, so the tests can see whether positions are properly carried over from
 * one coordinate system to the other.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloHeadManager.h"
#include "tests/support/GameTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class HeadManagerTest : public testsupport::GameTestFixture {
protected:
    void SetUp() override
    {
        GameTestFixture::SetUp();
        ASSERT_TRUE(attachRenderer()); // sprites, labels and particles need textures
        scene_ = runEmptyScene();
        layer_ = KeloEffectLayer::getInstance();
        scene_->addChild(layer_);
        parent_ = engine::Node::create();
        scene_->addChild(parent_);
    }

    // The box is 100 by 50, with unequal sides so that a mix-up of width and height shows in the
    // expected points.
    engine::Node* addNode(const engine::Vec2& at)
    {
        engine::Node* node = engine::Node::create();
        node->setContentSize({100, 50});
        node->setPosition(at);
        parent_->addChild(node);
        return node;
    }
    // Looked up again at each call, so it gives null as soon as the hand has been removed.
    engine::Node* clickHead() { return layer_->getChildByName("click_head"); }
    engine::Node* moveHead() { return layer_->getChildByName("move_head"); }

    KeloHeadManager* heads() { return KeloHeadManager::getInstance(); }
    engine::Scene* scene_ = nullptr;
    KeloEffectLayer* layer_ = nullptr;
    engine::Node* parent_ = nullptr;
};

TEST_F(HeadManagerTest, TappingHandPointsAtTheCentreOfTheBox)
{
    // The centre is the node's position plus (0.5 - anchor) * size * scale, then moved by the
    // parent. Corner anchor at scale 2: 10 + 0.5 * 100 * 2 = 110 and 10 + 0.5 * 50 * 2 = 60.
    // Top-right anchor at scale 1: 10 - 50 = -40 and 10 - 25 = -15.
    struct Case {
        const char* what;
        engine::Vec2 parentAt;
        engine::Vec2 anchor;
        float scale;
        engine::Vec2 expected;
    } cases[] = {
        {"corner anchor, scaled", {0, 0}, {0, 0}, 2, {110, 60}},
        {"inside a moved parent", {100, 200}, {0, 0}, 2, {210, 260}},
        {"centre anchor", {0, 0}, {0.5f, 0.5f}, 2, {10, 10}},
        {"top-right anchor", {0, 0}, {1, 1}, 1, {-40, -15}},
    };
    for (const Case& c : cases) {
        parent_->setPosition(c.parentAt);
        engine::Node* node = addNode({10, 10});
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scale);
        // The calculation is checked by itself first, then the hand, so a failure tells whether
        // the point or the placing is wrong.
        EXPECT_EQ(KeloHeadManager::getClickPoint(node, HEAD_CENTER), c.expected) << c.what;
        ASSERT_NE(heads()->addClickHead(node, HEAD_CENTER), nullptr) << c.what;
        EXPECT_EQ(clickHead()->getPosition(), c.expected) << c.what;
    }
}

TEST_F(HeadManagerTest, TappingHandLooksAndAlternates)
{
    engine::Node* node = addNode({10, 10});
    engine::Sprite* hand = heads()->addClickHead(node, HEAD_CENTER);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getParent(), layer_);
    EXPECT_EQ(hand->getLocalZOrder(), 101);
    EXPECT_EQ(hand->getAnchorPoint(), engine::Vec2(0.25f, 0.7f));
    EXPECT_FLOAT_EQ(hand->getScale(), 1080.0f / 680.0f);

    // The two pictures are told apart by their texture pointers. The single frame that passes
    // first moves the later samples a little beyond each 0.3 second change, so none of them falls
    // right on one.
    engine::Texture* first = hand->getTexture();
    advanceFrames(1);
    EXPECT_EQ(hand->getTexture(), first);
    advance(0.3);
    engine::Texture* second = hand->getTexture();
    EXPECT_NE(second, first);
    advance(0.3);
    EXPECT_EQ(hand->getTexture(), first);
    advance(0.3);
    EXPECT_EQ(hand->getTexture(), second);

    // It stays where it was put when the node moves on.
    engine::Vec2 put = hand->getPosition();
    node->setPosition(500, 500);
    advance(1);
    EXPECT_EQ(hand->getPosition(), put);
}

TEST_F(HeadManagerTest, UnknownTappingPositionPointsAtTheCentre)
{
    engine::Node* node = addNode({10, 10});
    testsupport::LogCapture capture;
    // Falls back to the centre of the box, 10 + 50 = 60 and 10 + 25 = 35, and logs the value it
    // did not know.
    EXPECT_EQ(KeloHeadManager::getClickPoint(node, static_cast<HEADPOSITION>(3)), engine::Vec2(60, 35));
    EXPECT_TRUE(capture.contains("unknown position 3"));
}

TEST_F(HeadManagerTest, ANewHandOfEitherKindReplacesBoth)
{
    engine::Node* a = addNode({10, 10});
    engine::Node* b = addNode({400, 400});
    // Counts both names together, so a tapping hand left behind next to a gliding one is noticed.
    auto count = [this] {
        size_t n = 0;
        for (engine::Node* child : layer_->getChildren())
            n += child->getName() == "click_head" || child->getName() == "move_head";
        return n;
    };

    heads()->addClickHead(a, HEAD_CENTER);
    heads()->addClickHead(b, HEAD_CENTER);
    EXPECT_EQ(count(), 1u);
    heads()->addMoveHead(a, b);
    EXPECT_EQ(count(), 1u);
    EXPECT_NE(moveHead(), nullptr);
    heads()->addMoveHead(b, engine::Vec2(5, 5));
    EXPECT_EQ(count(), 1u);
    heads()->addClickHead(a, HEAD_CENTER);
    EXPECT_EQ(count(), 1u);
    EXPECT_NE(clickHead(), nullptr);
}

TEST_F(HeadManagerTest, GlidingHandGlidesEveryThreeSecondsAndJumpsBack)
{
    parent_->setPosition(100, 0);
    engine::Node* from = addNode({10, 20});
    engine::Node* to = addNode({210, 420});
    engine::Sprite* hand = heads()->addMoveHead(from, to);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(hand->getLocalZOrder(), 101);
    EXPECT_FLOAT_EQ(hand->getScale(), 1080.0f / 680.0f);
    // Both ends include the parent's offset of 100: 10 + 100 = 110 and 210 + 100 = 310.
    const engine::Vec2 start{110, 20};
    const engine::Vec2 end{310, 420};
    EXPECT_EQ(hand->getPosition(), start);

    advance(1.5);
    // Exponential ease-out: well past half way at half time.
    EXPECT_GT(hand->getPositionY(), 20 + 0.9f * 400);
    advance(1.5 - kFrame);
    EXPECT_NEAR(hand->getPositionX(), end.x, 0.5f);
    EXPECT_NEAR(hand->getPositionY(), end.y, 0.5f);
    // The frame that ends a glide puts the hand back on the start; the
    // next glide may already have begun by a hair.
    advanceFrames(1);
    EXPECT_NEAR(hand->getPositionX(), start.x, 0.01f) << "back at the start without animation";
    EXPECT_NEAR(hand->getPositionY(), start.y, 0.01f);
    // A second full round shows that the glide repeats and that the start does not drift from one
    // round to the next.
    advance(3);
    EXPECT_NEAR(hand->getPositionX(), start.x, 0.01f) << "and again after the next glide";
    EXPECT_NEAR(hand->getPositionY(), start.y, 0.01f);
}

TEST_F(HeadManagerTest, GlidingHandTowardsAPoint)
{
    engine::Node* from = addNode({10, 20});
    engine::Sprite* hand = heads()->addMoveHead(from, engine::Vec2(600, 900));
    ASSERT_NE(hand, nullptr);
    // One frame before the end the eased glide is within a pixel or two.
    advance(3 - kFrame);
    // The ease-out still lacks about a thousandth of the way just before its end, here nearly one
    // unit of the 880 in height, so the tolerance is wider than for the shorter glide above.
    EXPECT_NEAR(hand->getPositionX(), 600, 2);
    EXPECT_NEAR(hand->getPositionY(), 900, 2);
}

TEST_F(HeadManagerTest, RemovalStyles)
{
    engine::Node* a = addNode({10, 10});
    // Nothing to remove: harmless.
    heads()->removeClickHead();
    heads()->removeMoveHead(MOVEHEAD_REMOVE);

    heads()->addMoveHead(a, engine::Vec2(100, 100));
    {
        testsupport::LogCapture capture;
        // 2 is outside the known styles. The hand must stay, as the rest of the test goes on to
        // remove it.
        heads()->removeMoveHead(static_cast<MOVEHEAD_REMOVE_STYLE>(2));
        EXPECT_NE(moveHead(), nullptr) << "an unknown style leaves the hand";
        EXPECT_TRUE(capture.contains("unknown remove style 2"));
    }
    heads()->removeClickHead();
    EXPECT_NE(moveHead(), nullptr) << "removing the tapping hand leaves the gliding one";
    // The reference keeps the hand alive after its removal, so that its actions can still be
    // counted.
    engine::RefPtr<engine::Node> hand(moveHead());
    heads()->removeMoveHead(MOVEHEAD_REMOVE);
    EXPECT_EQ(moveHead(), nullptr);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u) << "removed with clean-up";

    heads()->addClickHead(a, HEAD_CENTER);
    // The same independence the other way round: removing the gliding hand must not touch the
    // tapping one.
    heads()->removeMoveHead(MOVEHEAD_REMOVE);
    EXPECT_NE(clickHead(), nullptr);
    heads()->removeClickHead();
    EXPECT_EQ(clickHead(), nullptr);
}

} // namespace
