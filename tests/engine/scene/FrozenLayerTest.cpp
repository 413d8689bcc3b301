// The frozen layer: a still scene behind it drawn once and shown as one
// quad, looking exactly as the live scene does; a change behind it drawn
// again at once; parts that move kept live over the picture; the picture
// let go when the layer leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/scene/FrozenLayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "tests/support/SceneRenderFixture.h"

namespace {

using engine::Color4B;
using engine::FrozenLayer;
using engine::Node;
using engine::RefPtr;
using engine::Sprite;

// A node whose children go through a clip of its own: nothing below it can
// be split into parts.
class ClippingHolder : public Node {
public:
    static ClippingHolder* create() { return engine::createAutoreleased<ClippingHolder>(); }
    bool drawsChildrenDirectly() const override { return false; }
};

class FrozenLayerTest : public testsupport::SceneRenderFixture {
protected:
    void SetUp() override
    {
        SceneRenderFixture::SetUp();
        writePicture("back.png", kRenderSize, kRenderSize, Color4B{30, 90, 160, 255});
        writePicture("half.png", 24, 24, Color4B{250, 200, 40, 140});
        writePicture("dim.png", kRenderSize, kRenderSize, Color4B{90, 20, 70, 158});
        writePicture("card.png", 20, 30, Color4B{255, 255, 255, 230});
        writePicture("veil.png", kRenderSize, kRenderSize, Color4B{240, 240, 255, 90});

        // The scene behind: an opaque back and a veil, translucent pieces
        // over them (two in a group, so parts are whole subtrees), a dimmer,
        // then the layer and a panel in front.
        back_ = place("back.png", 0, 0, scene());
        veil_ = place("veil.png", 0, 0, scene());
        group_ = Node::create();
        scene()->addChild(group_);
        pieceA_ = place("half.png", 6, 10, group_);
        pieceB_ = place("half.png", 20, 20, group_);
        pieceC_ = place("half.png", 34, 28, scene());
        panel_ = Node::create();
        scene()->addChild(panel_);
        dimmer_ = place("dim.png", 0, 0, panel_);
    }

    Sprite* place(const std::string& picture, float x, float y, Node* parent)
    {
        Sprite* sprite = Sprite::create(picture);
        EXPECT_NE(sprite, nullptr) << picture;
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(x, y);
        parent->addChild(sprite);
        return sprite;
    }

    // The layer after the dimmer and a card in front of it.
    FrozenLayer* freeze()
    {
        FrozenLayer* layer = FrozenLayer::create();
        panel_->addChild(layer);
        card_ = place("card.png", 22, 16, panel_);
        return layer;
    }

    // One frame through the director, as the window shows it.
    RefPtr<engine::Image> frame()
    {
        renderer->requestFrameCapture();
        frames(1);
        return renderer->takeCapturedFrame();
    }
    static const engine::Renderer::FrameStats& lastStats() { return director().getRenderer()->getFrameStats(); }

    // How the same scene looks drawn live: the layer taken out for one frame
    // (and put back where it was, so it starts over).
    RefPtr<engine::Image> liveFrame(FrozenLayer* layer)
    {
        RefPtr<FrozenLayer> keep(layer);
        const int z = layer->getLocalZOrder();
        panel_->removeChild(layer, false);
        RefPtr<engine::Image> live = frame();
        liveQuads_ = lastStats().quads;
        panel_->addChild(layer, z);
        // Back between the dimmer and the card.
        card_->setLocalZOrder(1);
        return live;
    }

    static void expectSamePixels(const engine::Image& got, const engine::Image& want)
    {
        ASSERT_EQ(got.getWidth(), want.getWidth());
        ASSERT_EQ(got.getHeight(), want.getHeight());
        int differing = 0, worst = 0;
        for (size_t i = 0; i < got.getDataLength(); ++i) {
            if (i % 4 == 3)
                continue; // the window's alpha says nothing
            int d = std::abs(int(got.getData()[i]) - int(want.getData()[i]));
            worst = std::max(worst, d);
            differing += d != 0;
        }
        EXPECT_EQ(worst, 0) << differing << " channel values differ";
    }

    Sprite* back_ = nullptr;
    Sprite* veil_ = nullptr;
    Node* group_ = nullptr;
    Sprite* pieceA_ = nullptr;
    Sprite* pieceB_ = nullptr;
    Sprite* pieceC_ = nullptr;
    Node* panel_ = nullptr;
    Sprite* dimmer_ = nullptr;
    Sprite* card_ = nullptr;
    int liveQuads_ = 0;
};

TEST_F(FrozenLayerTest, AStillSceneIsDrawnOnceAndLooksTheSame)
{
    frame();
    const double liveScreens = lastStats().screensFilled;
    ASSERT_EQ(lastStats().quads, 6); // back, veil, three pieces, dimmer

    FrozenLayer* layer = freeze();
    frames(3);
    EXPECT_TRUE(layer->isShowingPicture());
    // Parts: the scene's own drawing, back, veil, group, piece C, the
    // panel's own drawing, dimmer; all of them held.
    EXPECT_EQ(layer->getPartCount(), 7u);
    EXPECT_EQ(layer->getFrozenPartCount(), 7u);
    ASSERT_NE(layer->getPicture(), nullptr);
    EXPECT_EQ(layer->getPicture()->getPixelsWide(), kRenderSize);

    const uint64_t paints = layer->getPaintCount();
    RefPtr<engine::Image> still = frame();
    // The picture and the card: two quads, a little over one screen.
    EXPECT_EQ(lastStats().quads, 2);
    EXPECT_LT(lastStats().screensFilled, 1.2);
    EXPECT_GT(liveScreens, 3.3);
    frames(20);
    EXPECT_EQ(layer->getPaintCount(), paints) << "a still scene is not drawn again";

    RefPtr<engine::Image> live = liveFrame(layer);
    ASSERT_TRUE(still && live);
    expectSamePixels(*still, *live);
    EXPECT_EQ(liveQuads_, 7);
}

TEST_F(FrozenLayerTest, AChangeBehindIsDrawnAgainInTheSameFrame)
{
    FrozenLayer* layer = freeze();
    frames(3);
    ASSERT_TRUE(layer->isShowingPicture());
    const uint64_t paints = layer->getPaintCount();

    struct Change {
        const char* what;
        std::function<void()> make;
    } changes[] = {
        {"moved", [&] { pieceB_->setPosition(28, 4); }},
        {"faded", [&] { pieceA_->setOpacity(60); }},
        {"tinted", [&] { pieceC_->setColor(engine::Color3B(40, 250, 40)); }},
        {"hidden", [&] { group_->setVisible(false); }},
        {"another picture", [&] { pieceC_->setTexture("card.png"); }},
        {"a child added", [&] { place("half.png", 40, 2, pieceC_); }},
    };
    uint64_t expected = paints;
    for (const Change& change : changes) {
        change.make();
        RefPtr<engine::Image> shown = frame();
        ++expected;
        EXPECT_EQ(layer->getPaintCount(), expected) << change.what;
        EXPECT_TRUE(layer->isShowingPicture()) << change.what;
        RefPtr<engine::Image> live = liveFrame(layer);
        ASSERT_TRUE(shown && live);
        SCOPED_TRACE(change.what);
        expectSamePixels(*shown, *live);
        frames(2);
        expected = layer->getPaintCount();
    }
}

TEST_F(FrozenLayerTest, ASlidingDimmerStaysLiveOverThePictureUntilItStops)
{
    panel_->setPositionX(-kRenderSize);
    panel_->runAction(engine::MoveBy::create(0.5f, {float(kRenderSize), 0}));
    FrozenLayer* layer = freeze();
    frames(5);
    // Everything up to the panel is held; the panel's own drawing and the
    // dimmer move, and are drawn live.
    EXPECT_TRUE(layer->isShowingPicture());
    EXPECT_EQ(layer->getFrozenPartCount(), layer->getPartCount() - 2);
    const uint64_t paints = layer->getPaintCount();
    frames(20);
    EXPECT_EQ(layer->getPaintCount(), paints) << "the scene behind is not drawn again while the dimmer moves";
    EXPECT_EQ(layer->getFoldCount(), 0u);

    frames(10); // past the end of the slide
    EXPECT_EQ(layer->getFrozenPartCount(), layer->getPartCount());
    EXPECT_EQ(layer->getPaintCount(), paints);
    EXPECT_EQ(layer->getFoldCount(), 1u) << "the dimmer is drawn onto the picture as it is";
    RefPtr<engine::Image> still = frame();
    EXPECT_EQ(lastStats().quads, 2);
    RefPtr<engine::Image> live = liveFrame(layer);
    ASSERT_TRUE(still && live);
    expectSamePixels(*still, *live);
}

TEST_F(FrozenLayerTest, WhatRunsBehindKeepsItsPlaceLive)
{
    // A piece with an endless action must look the same for a while before
    // it joins the picture; a node updated every frame never does, unless
    // it is paused.
    Node* ticking = Node::create();
    pieceC_->addChild(ticking);
    ticking->scheduleUpdate();
    FrozenLayer* layer = freeze();
    frames(40);
    // The scene's drawing, back, veil and group are held; piece C and what
    // follows it are drawn live.
    EXPECT_EQ(layer->getFrozenPartCount(), 4u);
    RefPtr<engine::Image> shown = frame();
    RefPtr<engine::Image> live = liveFrame(layer);
    ASSERT_TRUE(shown && live);
    expectSamePixels(*shown, *live);

    pieceC_->pause();
    ticking->pause();
    frames(3);
    EXPECT_EQ(layer->getFrozenPartCount(), layer->getPartCount());

    // A new piece playing an action that never changes how it looks: held
    // only after a wait.
    Sprite* playing = place("half.png", 44, 40, pieceC_);
    playing->runAction(engine::RepeatForever::create(engine::MoveBy::create(1.0f, {0, 0})));
    frames(3);
    EXPECT_EQ(layer->getFrozenPartCount(), 4u) << "a part that plays an action is not trusted at once";
    frames(FrozenLayer::kActingFrames);
    EXPECT_EQ(layer->getFrozenPartCount(), layer->getPartCount());
}

TEST_F(FrozenLayerTest, ThePictureGoesWithTheLayerAndTheSceneDrawsLiveAgain)
{
    FrozenLayer* layer = freeze();
    RefPtr<FrozenLayer> keep(layer);
    frames(3);
    ASSERT_NE(layer->getPicture(), nullptr);
    layer->removeFromParent();
    EXPECT_EQ(layer->getPicture(), nullptr);
    frame();
    EXPECT_EQ(lastStats().quads, 7);
}

TEST_F(FrozenLayerTest, DrawnIntoAnotherPictureTheSceneIsDrawnWhole)
{
    FrozenLayer* layer = freeze();
    frames(3);
    ASSERT_TRUE(layer->isShowingPicture());
    // A screenshot of the whole scene, outside the frame: no culler, so the
    // layer must add nothing over the live drawing.
    RefPtr<engine::Image> shot = drawAlone(*scene(), kRenderSize, kRenderSize, testsupport::colours::kBlack);
    RefPtr<engine::Image> live = liveFrame(layer);
    ASSERT_TRUE(shot && live);
    expectSamePixels(*shot, *live);
}

TEST_F(FrozenLayerTest, UnderAClippingAncestorNothingIsFrozen)
{
    ClippingHolder* holder = ClippingHolder::create();
    scene()->addChild(holder);
    FrozenLayer* layer = FrozenLayer::create();
    holder->addChild(layer);
    frames(3);
    EXPECT_EQ(layer->getPartCount(), 0u);
    EXPECT_FALSE(layer->isShowingPicture());
    EXPECT_EQ(layer->getPicture(), nullptr);
    frame();
    EXPECT_EQ(lastStats().quads, 6);
}

TEST_F(FrozenLayerTest, NoPictureIsMadeWhileSomethingAboveCoversTheWindow)
{
    // An opaque cover drawn after the layer (a curtain): the picture would
    // not show, and is not held beside the cover's own.
    Sprite* cover = place("back.png", 0, 0, scene());
    cover->setLocalZOrder(10);
    FrozenLayer* layer = freeze();
    frames(5);
    EXPECT_EQ(layer->getPicture(), nullptr);
    cover->removeFromParent();
    frames(3);
    EXPECT_NE(layer->getPicture(), nullptr);
    EXPECT_TRUE(layer->isShowingPicture());
}

TEST_F(FrozenLayerTest, APictureThatWouldHoldLittleIsNotMade)
{
    // Only the back is still: a picture of one screen would cost what it
    // saves.
    veil_->runAction(engine::RepeatForever::create(engine::MoveBy::create(0.2f, {1, 0})));
    FrozenLayer* layer = freeze();
    frames(5);
    EXPECT_FALSE(layer->isShowingPicture());
    EXPECT_EQ(layer->getPaintCount(), 0u);
}

} // namespace
