/*
 * Checks sprites through what they report, such as sizes, boxes and textures, and through the
 * pixels they leave when drawn. The fixture first writes two small pictures, which the tests then
 * load by file name. Drawing tests arrange a node, render it with drawAlone and compare single
 * pixels by near. Nodes are placed from the bottom-left, but pixels and texture rectangles are
 * counted from the top, so expected positions often need converting. Log messages pile up in the
 * shared logs, so a test clears them before looking for a later message.
 */
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "tests/support/SceneRenderFixture.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using testsupport::near;

using namespace testsupport::colours;

class SpriteTest : public testsupport::SceneRenderFixture {
protected:
    void SetUp() override
    {
        SceneRenderFixture::SetUp();
        // 8 x 4: red top-left, green top-right, blue bottom-left, white
        // bottom-right (rows from the top, as in the file).
        writePicture("quads.png", 8, 4, [](int x, int y) {
            // Each 4 x 2 quarter has its own colour, so a flip along either axis, or a wrong
            // rectangle, changes what the corners show.
            if (y < 2)
                return x < 4 ? kRed : kGreen;
            return x < 4 ? kBlue : kWhite;
        });
        writePicture("white.png", 4, 4, kWhite);
    }
};

TEST_F(SpriteTest, ContentSizeAndBoundingBoxFollowTheShownRectangle)
{
    Sprite* sprite = Sprite::create("quads.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 8, 4));

    sprite->setPosition(100, 50);
    sprite->setScale(2);
    EXPECT_EQ(sprite->getBoundingBox(), Rect(92, 46, 16, 8)); // centred on its position

    sprite->setTextureRect(Rect(4, 0, 4, 2));
    // The smaller rectangle shrinks the content size, and the box stays centred: 4 x 2 doubled is
    // 8 x 4, starting at 100 - 4 and 50 - 2.
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
    EXPECT_EQ(sprite->getBoundingBox(), Rect(96, 48, 8, 4));

    // A rectangle reaching past the texture is cut at its edge.
    sprite->setTextureRect(Rect(6, 2, 10, 10));
    // From column 6 of 8 and row 2 of 4, only 2 x 2 of the requested 10 x 10 is left.
    EXPECT_EQ(sprite->getTextureRect(), Rect(6, 2, 2, 2));

    // A new texture is shown whole.
    sprite->setTexture("white.png");
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
}

TEST_F(SpriteTest, MissingPictureGivesNoSpriteAndKeepsTheOldPicture)
{
    EXPECT_EQ(Sprite::create("nope.png"), nullptr);
    EXPECT_TRUE(logs.contains("nope.png"));

    Sprite* sprite = Sprite::create("quads.png");
    ASSERT_TRUE(sprite);
    // Kept only to compare addresses: a failed load must leave this very texture in place.
    engine::Texture* before = sprite->getTexture();
    logs.clear();
    sprite->setTexture("gone.png");
    EXPECT_EQ(sprite->getTexture(), before);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
    EXPECT_TRUE(logs.contains("gone.png"));
}

TEST_F(SpriteTest, SpritesOfOneFileShareItsTexture)
{
    Sprite* a = Sprite::create("quads.png");
    Sprite* b = Sprite::create("quads.png");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getTexture(), b->getTexture());
}

// What part of the picture lands in each corner of the drawn quad.
TEST_F(SpriteTest, DrawsTheRectangleUprightAndFlipped)
{
    struct Case {
        const char* name;
        Rect rect;
        bool flipX, flipY;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"whole", Rect(0, 0, 8, 4), false, false, kRed, kGreen, kBlue, kWhite},
        {"flipped x", Rect(0, 0, 8, 4), true, false, kGreen, kRed, kWhite, kBlue},
        {"flipped y", Rect(0, 0, 8, 4), false, true, kBlue, kWhite, kRed, kGreen},
        {"top row only", Rect(0, 0, 8, 2), false, false, kRed, kGreen, kRed, kGreen},
        {"right column only", Rect(4, 0, 4, 4), false, false, kGreen, kGreen, kWhite, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = Sprite::create("quads.png");
        ASSERT_TRUE(sprite);
        // Filtering would mix in texels from outside the rectangle. With the top row only, pixel
        // row 14 samples at 14.5 / 8 = 1.81 texels down, past the centre of texel row 1, so linear
        // filtering would blend in the blue and white row below.
        sprite->getTexture()->setFilter(engine::Texture::Filter::Nearest);
        sprite->setTextureRect(c.rect);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        // Stretched over 16 x 16 pixels with its bottom-left at the origin.
        sprite->setAnchorPoint({0, 0});
        // The content size now equals the rectangle, so dividing by it fills the target: an 8 x 2
        // rectangle is scaled by 2 and 8.
        sprite->setScale(16 / c.rect.size.width, 16 / c.rect.size.height);
        engine::RefPtr<engine::Image> image = drawAlone(*sprite, 16, 16);
        ASSERT_TRUE(image);
        EXPECT_TRUE(near(image->getPixel(1, 1), c.topLeft));
        EXPECT_TRUE(near(image->getPixel(14, 1), c.topRight));
        EXPECT_TRUE(near(image->getPixel(1, 14), c.bottomLeft));
        EXPECT_TRUE(near(image->getPixel(14, 14), c.bottomRight));
    }
}

TEST_F(SpriteTest, VertexColourIsTintTimesDisplayedOpacity)
{
    struct Case {
        const char* name;
        Color3B tint;
        uint8_t opacity;
        uint8_t parentOpacity; // cascading
        Color4B background;
        // Over a clear background the colour is expected undimmed, with the fading in alpha alone.
        // Over opaque black it is mixed in: 255 * 128 / 255 = 128 and 128 * 128 / 255 = 64, with
        // alpha 255.
        Color4B expected;
    } cases[] = {
        {"plain", Color3B(255, 255, 255), 255, 255, {0, 0, 0, 0}, {255, 255, 255, 255}},
        {"tinted", Color3B(255, 128, 0), 255, 255, {0, 0, 0, 0}, {255, 128, 0, 255}},
        {"tinted and half faded", Color3B(255, 128, 0), 128, 255, {0, 0, 0, 0}, {255, 128, 0, 128}},
        {"faded by its parent", Color3B(0, 255, 0), 255, 128, {0, 0, 0, 0}, {0, 255, 0, 128}},
        {"half faded over black", Color3B(255, 128, 0), 128, 255, {0, 0, 0, 255}, {128, 64, 0, 255}},
        {"invisible", Color3B(255, 255, 255), 0, 255, {0, 0, 255, 255}, {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* parent = engine::Node::create();
        // Without cascading, the parent's opacity would not reach the sprite and the case faded by
        // its parent would come out opaque.
        parent->setCascadeOpacityEnabled(true);
        parent->setOpacity(c.parentOpacity);
        Sprite* sprite = Sprite::create("white.png");
        ASSERT_TRUE(sprite);
        parent->addChild(sprite);
        sprite->setAnchorPoint({0, 0});
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        engine::RefPtr<engine::Image> image = drawAlone(*parent, 4, 4, c.background);
        ASSERT_TRUE(image);
        EXPECT_TRUE(near(image->getPixel(2, 2), c.expected));
    }
}

TEST_F(SpriteTest, FrameSwapsPictureAndSize)
{
    Sprite* sprite = Sprite::create("white.png");
    ASSERT_TRUE(sprite);
    // This rectangle is the blue quarter, so both texture and size differ from the white
    // picture's.
    engine::SpriteFrame* frame = engine::SpriteFrame::create("quads.png", Rect(0, 2, 4, 2));
    ASSERT_TRUE(frame);
    sprite->setSpriteFrame(frame);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
    EXPECT_EQ(sprite->getTexture(), frame->getTexture());

    // A frame cut wholly outside its texture is refused.
    EXPECT_EQ(engine::SpriteFrame::create("quads.png", Rect(20, 20, 4, 4)), nullptr);
    EXPECT_TRUE(logs.contains("outside"));
}

TEST_F(SpriteTest, EmptySpriteDrawsNothingButHoldsChildren)
{
    Sprite* holder = Sprite::create();
    // There is no picture to take a size from, so it is set by hand.
    holder->setContentSize(Size(16, 16));
    holder->setAnchorPoint({0, 0});
    Sprite* child = Sprite::create("white.png");
    ASSERT_TRUE(child);
    child->setAnchorPoint({0, 0});
    holder->addChild(child);
    engine::RefPtr<engine::Image> image = drawAlone(*holder, 16, 16);
    ASSERT_TRUE(image);
    EXPECT_TRUE(near(image->getPixel(2, 14), kWhite)); // the child, bottom-left 4 x 4
    // Inside the holder's 16 x 16 area but outside the child, so alpha 0 shows that the holder
    // itself drew nothing.
    EXPECT_EQ(image->getPixel(10, 4).a, 0);
}

} // namespace
