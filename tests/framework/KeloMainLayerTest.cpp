#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "framework/KeloBaseView.h"
#include "framework/KeloMainLayer.h"
#include "framework/KeloMiniGameLayer.h"
#include "tests/support/GameTestFixture.h"

namespace {

using MainLayerTest = testsupport::GameTestFixture;

TEST_F(MainLayerTest, AddUINodeRecordsTheViewAndIgnoresNull)
{
    runEmptyScene()->addChild(KeloMainLayer::getInstance());
    KeloMainLayer* layer = KeloMainLayer::getInstance();
    layer->addUINode(nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(layer->getUINode(), nullptr);

    KeloBaseView* first = KeloBaseView::create();
    KeloBaseView* second = KeloBaseView::create();
    layer->addUINode(first);
    layer->addUINode(second);
    EXPECT_EQ(layer->getChildrenCount(), 2u);
    EXPECT_EQ(layer->getUINode(), second);
    layer->addUINode(nullptr);
    EXPECT_EQ(layer->getUINode(), second);

    // A view taken out but still held elsewhere is no longer the scene's.
    engine::RefPtr<engine::Node> held(second);
    layer->removeChild(second);
    EXPECT_EQ(layer->getUINode(), nullptr);
    held.reset();

    // A scene change clears the layer: the record does not outlive the view.
    KeloBaseView* third = KeloBaseView::create();
    layer->addUINode(third);
    EXPECT_EQ(layer->getUINode(), third);
    layer->removeAllChildren();
    advanceFrames(1);
    EXPECT_EQ(layer->getUINode(), nullptr);
}

TEST_F(MainLayerTest, LayersAreSingletonsThatSurviveThePool)
{
    KeloMainLayer* main = KeloMainLayer::getInstance();
    KeloMiniGameLayer* mini = KeloMiniGameLayer::getInstance();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(mini, nullptr);
    // Not yet in any scene: the drained pool must not take them.
    advanceFrames(2);
    EXPECT_EQ(KeloMainLayer::getInstance(), main);
    EXPECT_EQ(KeloMiniGameLayer::getInstance(), mini);
    EXPECT_EQ(main->getContentSize(), engine::Size(1080, 1920));
    EXPECT_EQ(mini->getChildrenCount(), 0u);
}

} // namespace
