/*
 * Plays the manager's effects and samples scale, rotation or position at the moments when a
 * movement turns or ends. Scaling and shaking act on the node that is passed in, while the sparkle
 * and the flying label become children of the effect layer. The fixture therefore puts that layer
 * into the running scene before any effect is played.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Scene.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloEffectManager.h"
#include "tests/support/GameTestFixture.h"

namespace {

class EffectManagerTest : public testsupport::GameTestFixture {
protected:
    void SetUp() override
    {
        GameTestFixture::SetUp();
        ASSERT_TRUE(attachRenderer()); // sprites, labels and particles need textures
        scene_ = runEmptyScene();
        scene_->addChild(KeloEffectLayer::getInstance());
    }
    KeloEffectManager* effects() { return KeloEffectManager::getInstance(); }
    engine::Scene* scene_ = nullptr;
};

TEST_F(EffectManagerTest, ScaleEffectsReachTheirTurnAndComeBack)
{
    using Op = engine::Action* (KeloEffectManager::*)(engine::Node*);
    // One row for each scale effect. turn and end are both seconds since the call, and a turn of 0
    // means that the effect jumps to its far point at once and has only the way back or out left.
    struct Case {
        const char* name;
        Op op;
        float atStartX, atStartY; // right after the call
        double turn;              // when the turning point is reached
        float turnX, turnY;
        double end;
        float endX, endY;
    } cases[] = {
        {"playToBigToSmall", &KeloEffectManager::playToBigToSmall, 0.5f, 0.5f, 0.2, 0.6f, 0.6f, 0.4, 0.5f, 0.5f},
        {"playToSmallToBig", &KeloEffectManager::playToSmallToBig, 0.5f, 0.5f, 0.2, 0.4f, 0.4f, 0.4, 0.5f, 0.5f},
        {"playToFineToWide", &KeloEffectManager::playToFineToWide, 0.5f, 0.5f, 0.2, 0.4f, 0.5f, 0.4, 0.5f, 0.5f},
        {"playByBigToSmall", &KeloEffectManager::playByBigToSmall, 0.55f, 0.55f, 0, 0.55f, 0.55f, 0.2, 0.5f, 0.5f},
        {"playBySmallToBig", &KeloEffectManager::playBySmallToBig, 0, 0, 0, 0, 0, 0.5, 0.5f, 0.5f},
        {"PlayToSmall", &KeloEffectManager::PlayToSmall, 0.5f, 0.5f, 0, 0.5f, 0.5f, 0.5, 0, 0},
    };
    for (const Case& c : cases) {
        engine::Node* node = engine::Node::create();
        // A start other than 1 shows that the effects work relative to the node's own scale:
        // playToBigToSmall peaks at 0.5 * 1.2 = 0.6 and returns to 0.5, where a fixed peak of 1.2
        // would fail.
        node->setScale(0.5f);
        scene_->addChild(node);
        ASSERT_NE((effects()->*c.op)(node), nullptr) << c.name;
        EXPECT_FLOAT_EQ(node->getScaleX(), c.atStartX) << c.name;
        EXPECT_FLOAT_EQ(node->getScaleY(), c.atStartY) << c.name;
        advance(c.turn);
        EXPECT_NEAR(node->getScaleX(), c.turnX, 1e-4) << c.name;
        EXPECT_NEAR(node->getScaleY(), c.turnY, 1e-4) << c.name;
        // Only the rest of the time is still to pass, for example 0.4 - 0.2 = 0.2 seconds.
        advance(c.end - c.turn);
        EXPECT_NEAR(node->getScaleX(), c.endX, 1e-4) << c.name;
        EXPECT_NEAR(node->getScaleY(), c.endY, 1e-4) << c.name;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
        // A null node must give a null action instead of a crash.
        EXPECT_EQ((effects()->*c.op)(nullptr), nullptr) << c.name;
    }
}

TEST_F(EffectManagerTest, TwoEffectsOnOneNodeRunTogether)
{
    engine::Node* node = engine::Node::create();
    scene_->addChild(node);
    effects()->playShake(node);
    effects()->playToBigToSmall(node);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    advance(0.2);
    // At 0.2 seconds the scaling is at its peak while the shake has already turned the node, so
    // neither effect has replaced the other.
    EXPECT_NEAR(node->getScale(), 1.2f, 1e-4);
    EXPECT_LT(node->getRotation(), 0);
}

TEST_F(EffectManagerTest, ShakeRocksForEver)
{
    engine::Node* node = engine::Node::create();
    scene_->addChild(node);
    effects()->playShake(node);
    for (int swing = 1; swing <= 6; ++swing) {
        advance(0.5);
        // Odd swings end at -15 degrees and even ones at 15. The first goes from 0 to -15 in the
        // same half second that later swings take for the full 30 degrees.
        EXPECT_NEAR(node->getRotation(), swing % 2 ? -15 : 15, 1e-3) << swing;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(EffectManagerTest, DressUpSparkleUsesAllThreeFilesAndChimes)
{
    engine::Node* holder = engine::Node::create();
    holder->setPosition(100, 50);
    engine::Node* item = engine::Node::create();
    item->setPosition(20, 30);
    holder->addChild(item);
    scene_->addChild(holder);

    std::set<std::string> textures;
    KeloEffectLayer* layer = KeloEffectLayer::getInstance();
    // The file changes from call to call, so many calls are needed to see each one. If the three
    // are equally likely, thirty calls miss one of them less than once in 60,000 runs.
    for (int i = 0; i < 30; ++i) {
        // Clearing the layer first makes the new particle the only child, so index 0 is sure to be
        // it.
        layer->removeAllChildren();
        effects()->addDressUpPar(item);
        ASSERT_EQ(layer->getChildrenCount(), 1u);
        auto* particle = dynamic_cast<engine::ParticleSystem*>(layer->getChildren()[0]);
        ASSERT_NE(particle, nullptr);
        // The item's place in its holder is turned into world coordinates: 100 + 20 and 50 + 30.
        EXPECT_EQ(particle->getPosition(), engine::Vec2(120, 80));
        textures.insert(particle->getConfig().textureFileName);
    }
    EXPECT_EQ(textures, (std::set<std::string>{"sanhua1.png", "sanhua2.png", "sanhua3.png"}));
    auto plays = audio().getCalls("playEffect");
    ASSERT_EQ(plays.size(), 30u);
    EXPECT_NE(plays[0].file.find("dress.mp3"), std::string::npos);
}

TEST_F(EffectManagerTest, FlyLabelTravelsThenGoes)
{
    effects()->addFlyLabel("+1", {100, 100}, {300, 500});
    KeloEffectLayer* layer = KeloEffectLayer::getInstance();
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    auto* label = dynamic_cast<engine::BitmapLabel*>(layer->getChildren()[0]);
    ASSERT_NE(label, nullptr);
    // Keeps the label alive after the layer has let it go, so that its last position can still be
    // read.
    engine::RefPtr<engine::BitmapLabel> keep(label);
    EXPECT_EQ(label->getString(), "+1");
    EXPECT_FLOAT_EQ(label->getScale(), 1.875f);
    EXPECT_EQ(label->getPosition(), engine::Vec2(100, 100));
    // One frame before the end the label must still be there; the next frame both brings it to its
    // target and removes it.
    advance(0.5 - kFrame);
    EXPECT_EQ(label->getParent(), layer);
    advanceFrames(1);
    EXPECT_EQ(label->getPosition(), engine::Vec2(300, 500));
    EXPECT_EQ(label->getParent(), nullptr);
}

} // namespace
