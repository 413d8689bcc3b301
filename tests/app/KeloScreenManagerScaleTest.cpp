/*
 * Checks the scale arithmetic of KeloScreenManager and its two questions about a node's ancestors.
 * The scale tests compare plain numbers for the fixture's window; the node tests build a chain of
 * three nodes and ask for the combined scale or for visibility. A node's own scale counts in the
 * product, while its own visible flag does not count in the answer about visibility.
 */
#include <gtest/gtest.h>

#include "app/KeloScreenManager.h"
#include "engine/scene/Node.h"
#include "tests/support/GameTestFixture.h"

namespace {

using ScreenScaleTest = testsupport::GameTestFixture;

// The fixture's window is 1080 x 1920.
TEST_F(ScreenScaleTest, ScaleOperationsOnA1080By1920Window)
{
    // The two ratios are window width over design width and window height over design height; big
    // answers the larger and small the smaller. For a 2160 x 960 design they are 0.5 and 2, so
    // height decides big and width decides small.
    KeloScreenManager* screen = KeloScreenManager::getInstance();
    struct Case {
        const char* what;
        float actual;
        float expected;
    } cases[] = {
        {"big 680x1024", screen->getScreenBigScale(680, 1024), 1.875f},
        {"small 680x1024", screen->getScreenSmallScale(680, 1024), 1080.0f / 680.0f},
        {"full x 680", screen->getScreenFullScaleX(680), 1080.0f / 680.0f},
        {"full y 1024", screen->getScreenFullScaleY(1024), 1.875f},
        {"big 680_1024", screen->getScreenBigScale680_1024(), 1.875f},
        {"small 680_1024", screen->getScreenSmallScale680_1024(), 1080.0f / 680.0f},
        {"full x 680_1024", screen->getScreenFullScaleX680_1024(), 1080.0f / 680.0f},
        {"full y 680_1024", screen->getScreenFullScaleY680_1024(), 1.875f},
        // Equal ratios answer that ratio both ways.
        {"big, equal ratios", screen->getScreenBigScale(540, 960), 2.0f},
        {"small, equal ratios", screen->getScreenSmallScale(540, 960), 2.0f},
        // Wider than tall: the other ratio wins.
        {"big, wide design", screen->getScreenBigScale(2160, 960), 2.0f},
        {"small, wide design", screen->getScreenSmallScale(2160, 960), 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.actual, c.expected) << c.what;
}

TEST_F(ScreenScaleTest, FittedCentredDesignLeavesEqualMarginsAboveAndBelow)
{
    KeloScreenManager* screen = KeloScreenManager::getInstance();
    float fit = screen->getScreenSmallScale680_1024();
    // 1024 * 1.588 is about 1626.4, so 293.6 is left of 1920 and half of it lies on each side.
    EXPECT_FLOAT_EQ(680 * fit, 1080);
    EXPECT_NEAR((1920 - 1024 * fit) / 2, 146.8f, 0.05f);
}

TEST_F(ScreenScaleTest, NodeScaleIsTheProductOverAllAncestors)
{
    engine::RefPtr<engine::Node> root(engine::Node::create());
    engine::Node* middle = engine::Node::create();
    engine::Node* leaf = engine::Node::create();
    // Along x the product is 2 * 0.5 * 1.5 = 1.5 and along y 2 * 3 * 0.25 = 1.5; leaving out one
    // of the three nodes would change either.
    root->setScale(2);
    middle->setScale(0.5f, 3);
    leaf->setScale(1.5f, 0.25f);
    root->addChild(middle);
    middle->addChild(leaf);

    KeloScreenManager* screen = KeloScreenManager::getInstance();
    EXPECT_FLOAT_EQ(screen->getScreenNodeScaleX(leaf), 2 * 0.5f * 1.5f);
    EXPECT_FLOAT_EQ(screen->getScreenNodeScaleY(leaf), 2 * 3 * 0.25f);
    EXPECT_FLOAT_EQ(screen->getScreenNodeScaleX(root.get()), 2);
}

TEST_F(ScreenScaleTest, NodeVisibleLooksOnlyAtAncestors)
{
    engine::RefPtr<engine::Node> grand(engine::Node::create());
    engine::Node* parent = engine::Node::create();
    engine::Node* node = engine::Node::create();
    grand->addChild(parent);
    parent->addChild(node);
    KeloScreenManager* screen = KeloScreenManager::getInstance();

    struct Case {
        bool grandVisible, parentVisible, nodeVisible, expected;
    } cases[] = {
        {true, true, true, true},
        {true, true, false, true},   // its own flag does not count
        {true, false, true, false},  // hidden parent
        {false, true, true, false},  // hidden further up
    };
    for (const Case& c : cases) {
        // The nodes are shared by the rows, so each round sets all three flags again.
        grand->setVisible(c.grandVisible);
        parent->setVisible(c.parentVisible);
        node->setVisible(c.nodeVisible);
        // A failing row prints its flags as digits, 101 for the hidden parent.
        EXPECT_EQ(screen->getScreenNodeVisible(node), c.expected)
            << c.grandVisible << c.parentVisible << c.nodeVisible;
    }
    grand->setVisible(false);
    EXPECT_TRUE(screen->getScreenNodeVisible(grand.get())) << "a root has no ancestor to hide it";
}

} // namespace
