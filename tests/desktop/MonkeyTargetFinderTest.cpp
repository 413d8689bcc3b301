#include <gtest/gtest.h>

#include <vector>

#include "desktop/MonkeyTargetFinder.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "tests/support/EngineTestFixture.h"

using desktop::MonkeyTargetFinder;

namespace {

class MonkeyTargetFinderTest : public testsupport::EngineTestFixture {
protected:
    template <class T>
    T* add(engine::Node* parent, float x, float y, float w, float h)
    {
        T* node = T::create();
        node->setAnchorPoint({0, 0});
        node->setContentSize({w, h});
        node->setPosition(x, y);
        parent->addChild(node);
        return node;
    }
    std::vector<engine::Vec2> find() { return MonkeyTargetFinder::find(scene(), {kWinWidth, kWinHeight}); }
};

} // namespace

TEST_F(MonkeyTargetFinderTest, FindsTheWorldCentresOfShownSpritesAndMenuItems)
{
    // A moved, scaled layer: its children's centres go through both.
    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize({0, 0});
    layer->setPosition(100, 200);
    layer->setScale(2);
    scene()->addChild(layer);
    add<engine::Sprite>(layer, 10, 20, 30, 40);    // box (120, 240) to (180, 320)
    add<engine::MenuItem>(scene(), 500, 900, 100, 50);
    add<engine::Node>(scene(), 700, 700, 50, 50); // a plain node is no button

    const std::vector<engine::Vec2> expected = {{150, 280}, {550, 925}};
    EXPECT_EQ(find(), expected);
}

TEST_F(MonkeyTargetFinderTest, LeavesOutWhatCannotBePressed)
{
    engine::Node* hiddenParent = add<engine::Node>(scene(), 0, 0, 0, 0);
    hiddenParent->setVisible(false);
    add<engine::Sprite>(hiddenParent, 100, 100, 50, 50);
    add<engine::Sprite>(scene(), 100, 100, 50, 50)->setVisible(false);
    add<engine::Sprite>(scene(), -200, 100, 50, 50);              // off the left edge
    add<engine::Sprite>(scene(), 100, kWinHeight + 10, 50, 50);   // above the top
    add<engine::Sprite>(scene(), 0, 0, kWinWidth, kWinHeight);    // the backdrop
    add<engine::Sprite>(scene(), 300, 300, 0, 0);                 // nothing to press
    EXPECT_TRUE(find().empty());

    // A button over the backdrop is still found.
    add<engine::Sprite>(scene(), 400, 400, 100, 100);
    EXPECT_EQ(find(), std::vector<engine::Vec2>({{450, 450}}));
    EXPECT_TRUE(MonkeyTargetFinder::find(nullptr, {kWinWidth, kWinHeight}).empty());
}

TEST_F(MonkeyTargetFinderTest, TheMoreGamesButtonIsOneTargetHoweverManyPicturesItHas)
{
    // Each of its pictures counted as a target made random taps open the
    // app wall far more often than any other button.
    engine::Node* more = add<engine::Node>(scene(), 0, 0, 0, 0);
    more->setName("bar_more_games");
    add<engine::Sprite>(more, 10, 10, 100, 100);
    add<engine::Sprite>(more, 20, 20, 80, 80);
    add<engine::Sprite>(more, 60, 60, 20, 20);
    add<engine::Sprite>(scene(), 400, 400, 100, 100);

    const std::vector<engine::Vec2> expected = {{60, 60}, {450, 450}};
    EXPECT_EQ(find(), expected);

    more->setVisible(false);
    EXPECT_EQ(find().size(), 1u);
}
