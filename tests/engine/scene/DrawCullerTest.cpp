#include "engine/scene/DrawCuller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "tests/support/SceneRenderFixture.h"

namespace {

using engine::Node;
using engine::RefPtr;
using engine::Sprite;

// Writes its name into the journal whenever it draws.
class Recorder : public Node {
public:
    static Recorder* create(std::vector<std::string>* journal, const std::string& name)
    {
        Recorder* node = engine::createAutoreleased<Recorder>();
        node->journal_ = journal;
        node->setName(name);
        return node;
    }
    void draw(engine::Renderer&, const engine::AffineTransform&) override { journal_->push_back(getName()); }

private:
    std::vector<std::string>* journal_ = nullptr;
};

// A sprite that records its drawing too.
class RecordingSprite : public Sprite {
public:
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override
    {
        journal->push_back(getName());
        Sprite::draw(renderer, nodeToWorld);
    }
    std::vector<std::string>* journal = nullptr;
};

class DrawCullerTest : public testsupport::SceneRenderFixture {
protected:
    // A sprite over the 64 x 64 window from its bottom-left corner, its
    // picture opaque unless one pixel is given some transparency.
    RecordingSprite* cover(int width, int height, uint8_t cornerAlpha = 255)
    {
        RefPtr<engine::Image> image = engine::Image::createWithRawData(width, height, nullptr);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->setPixel(x, y, engine::Color4B(20, 200, 20, 255));
        image->setPixel(0, 0, engine::Color4B(20, 200, 20, cornerAlpha));
        engine::Texture* texture = engine::Texture::create(*renderer, *image);
        auto* sprite = engine::createAutoreleased<RecordingSprite>();
        sprite->init(texture, engine::Rect(0, 0, float(width), float(height)));
        sprite->setAnchorPoint({0, 0});
        sprite->journal = &journal;
        sprite->setName("cover");
        return sprite;
    }

    std::vector<std::string> drawn()
    {
        journal.clear();
        director().drawScene();
        return journal;
    }

    std::vector<std::string> journal;
};

TEST_F(DrawCullerTest, WhatAnOpaqueFullWindowPictureHidesIsNotDrawn)
{
    struct Case {
        const char* what;
        std::function<void(Node* below, RecordingSprite* cover, Node* above)> arrange;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {"an opaque cover", [](Node*, RecordingSprite*, Node*) {}, {"cover", "above"}},
        {"the cover a little translucent", [](Node*, RecordingSprite* c, Node*) { c->setOpacity(254); },
         {"below", "cover", "above"}},
        {"the cover hidden", [](Node*, RecordingSprite* c, Node*) { c->setVisible(false); }, {"below", "above"}},
        {"the cover moved a pixel", [](Node*, RecordingSprite* c, Node*) { c->setPosition(1, 0); },
         {"below", "cover", "above"}},
        {"the cover blended additively",
         [](Node*, RecordingSprite* c, Node*) { c->setBlendFunc(engine::BlendFunc::ADDITIVE); },
         {"below", "cover", "above"}},
        {"the cover scaled up past the window", [](Node*, RecordingSprite* c, Node*) {
             c->setScale(3);
             c->setPosition(-40, -40);
         },
         {"cover", "above"}},
        {"the lower node brought above", [](Node* below, RecordingSprite*, Node*) { below->setLocalZOrder(5); },
         {"cover", "above", "below"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->removeAllChildren();
        Node* below = Recorder::create(&journal, "below");
        RecordingSprite* picture = cover(64, 64);
        Node* above = Recorder::create(&journal, "above");
        scene()->addChild(below);
        scene()->addChild(picture);
        scene()->addChild(above);
        c.arrange(below, picture, above);
        EXPECT_EQ(drawn(), c.drawn);
    }
}

TEST_F(DrawCullerTest, PicturesThatDoNotCoverTheWindowHideNothing)
{
    const struct {
        const char* what;
        int width, height;
        uint8_t cornerAlpha;
    } cases[] = {
        {"a strip left uncovered", 64, 60, 255},
        {"one pixel not quite opaque", 64, 64, 254},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->removeAllChildren();
        scene()->addChild(Recorder::create(&journal, "below"));
        scene()->addChild(cover(c.width, c.height, c.cornerAlpha));
        EXPECT_EQ(drawn(), (std::vector<std::string>{"below", "cover"}));
    }
}

// Only own drawing before the cover is hidden: a parent that draws after its
// covering child (which sits below it) still draws, and one that draws
// before it does not.
TEST_F(DrawCullerTest, AncestorsDrawWhenTheirTurnComesAfterTheCover)
{
    Node* back = Recorder::create(&journal, "back");
    Node* over = Recorder::create(&journal, "over");
    Node* under = Recorder::create(&journal, "under");
    scene()->addChild(back);
    scene()->addChild(over);
    scene()->addChild(under);
    over->addChild(cover(64, 64), -1);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"cover", "over", "under"}));

    over->getChildren().front()->setLocalZOrder(1);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"cover", "under"}));
}

TEST_F(DrawCullerTest, AnOpaqueOverlayHidesTheSceneWhichStillTakesTouches)
{
    Node* button = Recorder::create(&journal, "button");
    button->setOpacity(0);
    scene()->addChild(button);
    int touches = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&touches](engine::Touch*, engine::Event*) {
        ++touches;
        return true;
    };
    events().addEventListenerWithSceneGraphPriority(listener, button);

    RefPtr<Node> overlay(Node::create());
    overlay->addChild(cover(64, 64));
    director().setOverlayNode(overlay.get());
    EXPECT_EQ(drawn(), (std::vector<std::string>{"cover"}));
    tap({10, 10});
    EXPECT_EQ(touches, 1) << "hidden drawing is all that is skipped";

    director().setOverlayNode(nullptr);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"button"}));
}

} // namespace
