/*
 * Checks that a layer and a scene both cover the window with their origin at the bottom left, by
 * converting points between a child and the world.
 */
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTestFixture.h"

namespace {

using engine::Layer;
using engine::Rect;
using engine::Vec2;

class LayerTest : public testsupport::EngineTestFixture {};

TEST_F(LayerTest, LayerFillsTheWindowAndIsPlacedByItsBottomLeftCorner)
{
    Layer* layer = Layer::create();
    scene()->addChild(layer);
    EXPECT_EQ(layer->getContentSize(), engine::Size(kWinWidth, kWinHeight));
    EXPECT_EQ(layer->getBoundingBox(), Rect(0, 0, kWinWidth, kWinHeight));

    // Moved up by a banner's height, as the main layer is: its children move
    // with it, whatever its anchor says.
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setPosition(0, 150);
    engine::Node* child = engine::Node::create();
    child->setPosition(40, 60);
    layer->addChild(child);
    // The layer's offset is simply added: (40, 60) + (0, 150) = (40, 210). If the anchor of one
    // half counted, the result would be off by half the window.
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(40, 210));
    EXPECT_EQ(layer->convertToNodeSpace({40, 210}), Vec2(40, 60));
}

TEST_F(LayerTest, SceneIsTheWindowWithItsOriginAtTheBottomLeft)
{
    EXPECT_EQ(scene()->getContentSize(), engine::Size(kWinWidth, kWinHeight));
    engine::Node* child = engine::Node::create();
    child->setPosition(300, 400);
    // The scene adds no offset of its own, so a child's position is also its world position.
    scene()->addChild(child);
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(300, 400));
}

} // namespace
