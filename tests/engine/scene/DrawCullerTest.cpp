/*
 * Checks that drawing hidden by opaque pictures is skipped without changing what the window shows.
 * The first tests use nodes that write their names into a shared journal, so the list after a
 * frame tells which nodes drew and in what order. The later ones render the same scene with and
 * without the culling, then compare the pixels and the screensFilled figure of the frame
 * statistics. The last test does the same for black backdrops, which are left out while what lies
 * under them is darkened. Helper nodes and pictures supply the harder cases: added light, render
 * targets and partly clear panels.
 */
#include "engine/scene/DrawCuller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Sprite.h"
#include "tests/support/SceneRenderFixture.h"

namespace {

using engine::Node;
using engine::RefPtr;
using engine::Sprite;

// Writes its name into the journal whenever it draws.
class Recorder : public Node {
public:
    // The journal is borrowed, not owned: it must outlive the node and must not be null, since
    // draw writes through it unchecked.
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
    // Notes the name before the real drawing, so the journal keeps the order in which the draw
    // calls arrive.
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override
    {
        journal->push_back(getName());
        Sprite::draw(renderer, nodeToWorld);
    }
    // Must be set before the first draw, which uses it unchecked; cover() does so.
    std::vector<std::string>* journal = nullptr;
};

// Stretches a 4 x 4 picture past the 64 x 64 window.
constexpr float kBackdropScale = 17.0f;

class DrawCullerTest : public testsupport::SceneRenderFixture {
protected:
    // A sprite over the 64 x 64 window from its bottom-left corner, its
    // picture opaque unless one pixel is given some transparency.
    RecordingSprite* cover(int width, int height, uint8_t cornerAlpha = 255)
    {
        // The image starts without source data, so the loop sets each pixel before the corner gets
        // its own alpha. With the default of 255 the picture is opaque throughout; 254 in that one
        // corner is enough to make it count as see-through.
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

    // Draws one frame through the director and returns a copy of the names in drawing order. The
    // clearing comes first, so names from an earlier frame can't leak into the result.
    std::vector<std::string> drawn()
    {
        journal.clear();
        director().drawScene();
        return journal;
    }

    // The recording nodes hold a pointer to this member, so it is cleared and refilled but stays
    // the same object for the whole test.
    std::vector<std::string> journal;
};

TEST_F(DrawCullerTest, WhatAnOpaqueFullWindowPictureHidesIsNotDrawn)
{
    // The arrange step changes one thing about an otherwise fully covering scene, and drawn lists
    // the names expected afterwards, from first drawn to last.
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
             // At three times its size the cover is 192 wide and reaches from -40 to 152 on both
             // axes, so the window from 0 to 64 still lies wholly inside it.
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
        // Runs once all three are children of the scene, so a new z order is weighed against the
        // siblings: "below" at 5 draws last and is no longer hidden.
        c.arrange(below, picture, above);
        EXPECT_EQ(drawn(), c.drawn);
    }
}

TEST_F(DrawCullerTest, PicturesThatDoNotCoverTheWindowHideNothing)
{
    // Each case misses full cover by very little: a picture 60 high from the bottom edge leaves
    // four rows open, and a single pixel of alpha 254 lets a trace of the lower node through.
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
    // A negative z order puts the child before its parent's own drawing. The order is then back,
    // cover, over, under, so only back is hidden.
    over->addChild(cover(64, 64), -1);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"cover", "over", "under"}));

    // Now the child comes after its parent's own drawing, giving back, over, cover, under. Both
    // back and over fall before the cover and are skipped.
    over->getChildren().front()->setLocalZOrder(1);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"cover", "under"}));
}

TEST_F(DrawCullerTest, AnOpaqueOverlayHidesTheSceneWhichStillTakesTouches)
{
    Node* button = Recorder::create(&journal, "button");
    // Even at opacity 0 the node still records its drawing, as the last check shows once the
    // overlay is gone. Its absence from the first list is therefore due to the overlay.
    button->setOpacity(0);
    scene()->addChild(button);
    int touches = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&touches](engine::Touch*, engine::Event*) {
        ++touches;
        return true;
    };
    events().addEventListenerWithSceneGraphPriority(listener, button);

    // The overlay node has no picture itself; its child is what covers the window. The RefPtr
    // keeps the node alive until the test ends.
    RefPtr<Node> overlay(Node::create());
    overlay->addChild(cover(64, 64));
    director().setOverlayNode(overlay.get());
    EXPECT_EQ(drawn(), (std::vector<std::string>{"cover"}));
    tap({10, 10});
    EXPECT_EQ(touches, 1) << "hidden drawing is all that is skipped";

    // Taking the overlay away must bring the scene's drawing back in the next frame, so hiding
    // leaves no lasting mark on the nodes.
    director().setOverlayNode(nullptr);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"button"}));
}

// A picture of sharp detail: any shift of its texture coordinates shows.
engine::Texture* detailedPicture(engine::Renderer& renderer, int width, int height, uint8_t alpha = 255)
{
    RefPtr<engine::Image> image = engine::Image::createWithRawData(width, height, nullptr);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Mixes the coordinates into a number whose low three bytes become the colour, so
            // neighbours differ sharply. Pixel (1, 0) gives 0x466F45D, hence red 93, green 244 and
            // blue 102. Unsigned arithmetic wraps on overflow, so large coordinates are well
            // defined.
            unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u;
            image->setPixel(x, y, engine::Color4B(uint8_t(h), uint8_t(h >> 8), uint8_t(h >> 16), alpha));
        }
    return engine::Texture::create(renderer, *image);
}

// An opaque panel with clear rounded corners, framed by a clear and a
// half-clear pixel.
engine::Texture* panelPicture(engine::Renderer& renderer, int width, int height)
{
    RefPtr<engine::Image> image = engine::Image::createWithRawData(width, height, nullptr);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Distances to the nearest vertical and horizontal border: at width 40, both x = 0 and
            // x = 39 give dx = 0, which makes the shape symmetric.
            int dx = std::min(x, width - 1 - x), dy = std::min(y, height - 1 - y);
            const int edge = std::min(dx, dy);
            // The sum dx + dy cuts the corners and the smaller distance makes the frame. (1, 2)
            // has sum 3 and is clear, (2, 2) has sum 4 and is half clear, (1, 10) is half clear by
            // its edge, and (3, 3) is opaque.
            uint8_t alpha = dx + dy < 4 || edge < 1 ? 0 : (dx + dy < 6 || edge < 2 ? 140 : 255);
            // The red value passes 255 from x = 31 on and wraps in the cast (257 becomes 1), which
            // only adds another sharp step to the picture.
            image->setPixel(x, y, engine::Color4B(uint8_t(40 + 7 * x), uint8_t(200 - 5 * y), 90, alpha));
        }
    return engine::Texture::create(renderer, *image);
}

// A scene of pictures partly covered by opaque ones draws, with the culler
// trimming the covered parts away, exactly what it draws without it, and
// counts less when something was trimmed.
TEST_F(DrawCullerTest, PartlyCoveredPicturesDrawOnlyWhatShowsAndLookTheSame)
{
    // trims says whether the panel is expected to save filling. The picture must match in either
    // case.
    struct Case {
        const char* what;
        std::function<void(Sprite* panel)> arrange;
        bool trims;
    };
    const Case cases[] = {
        {"a panel scaled and at a fractional place",
         [](Sprite* p) {
             p->setScale(1.37f);
             p->setPosition(30.3f, 27.6f);
         },
         true},
        {"mirrored and stretched", [](Sprite* p) {
             p->setFlippedX(true);
             p->setScale(1.8f, 0.9f);
             p->setPosition(20.5f, 40.25f);
         },
         true},
        {"showing part of its picture, half off the window", [](Sprite* p) {
             // The 30 x 20 part at scale 2.2 becomes 66 x 44. It checks that trimming works from
             // the shown part of the texture and from the part inside the window, not from the
             // whole of either.
             p->setTextureRect(engine::Rect(6, 3, 30, 20));
             p->setScale(2.2f);
             p->setPosition(58.4f, 33.1f);
         },
         true},
        {"large enough to hide the sprites under it whole", [](Sprite* p) {
             p->setScale(2.6f);
             p->setPosition(32, 30);
         },
         true},
        {"turned", [](Sprite* p) {
             // A turned panel is no longer an upright rectangle, and the case expects nothing to
             // be trimmed under it.
             p->setRotation(10);
             p->setPosition(32, 32);
         },
         false},
        {"translucent", [](Sprite* p) {
             p->setOpacity(250);
             p->setPosition(32, 32);
         },
         false},
        {"added rather than laid over", [](Sprite* p) {
             p->setBlendFunc(engine::BlendFunc::ADDITIVE);
             p->setPosition(32, 32);
         },
         false},
    };
    // The textures are shared by all cases, so these references keep them alive when the scene's
    // children are removed between cases.
    RefPtr<engine::Texture> background = detailedPicture(*renderer, 50, 45);
    RefPtr<engine::Texture> ghost = detailedPicture(*renderer, 20, 20, 160);
    RefPtr<engine::Texture> panel = panelPicture(*renderer, 40, 30);
    // The same colour is passed to beginFrame for the comparison frame below; a different one
    // would show wherever the pictures are see-through.
    director().setClearColor(engine::Color4B(10, 20, 30, 255));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->removeAllChildren();
        // Under the panel: a background a little larger than the window and
        // off the pixel grid, a translucent picture, a turned one.
        Sprite* back = Sprite::createWithTexture(background.get());
        back->setScale(1.43f);
        back->setPosition(31.7f, 32.2f);
        scene()->addChild(back);
        Sprite* faint = Sprite::createWithTexture(ghost.get());
        faint->setPosition(28.5f, 30);
        faint->setFlippedY(true);
        scene()->addChild(faint);
        Sprite* tilted = Sprite::createWithTexture(ghost.get());
        tilted->setRotation(30);
        tilted->setPosition(36, 34);
        scene()->addChild(tilted);
        Sprite* top = Sprite::createWithTexture(panel.get());
        c.arrange(top);
        scene()->addChild(top);

        // The capture has to be asked for before the frame is drawn. The filling figure is read
        // before the second frame starts, as that frame has statistics of its own.
        renderer->requestFrameCapture();
        director().drawScene();
        const double trimmed = renderer->getFrameStats().screensFilled;
        RefPtr<engine::Image> culled = renderer->takeCapturedFrame();
        ASSERT_TRUE(culled);

        // Draws the scene a second time by visiting it directly, without the director and so
        // without the culler. The pixels are read before endFrame and the statistics after it.
        renderer->beginFrame(engine::Color4B(10, 20, 30, 255));
        scene()->visit(*renderer, engine::AffineTransform::identity());
        RefPtr<engine::Image> whole(renderer->readPixels());
        renderer->endFrame();
        const double full = renderer->getFrameStats().screensFilled;
        ASSERT_TRUE(whole);

        // The tolerance is zero: trimming may not shift a texture coordinate even slightly. A
        // trimming case must also save more than 0.05 of a screen, about 205 of the 4096 pixels,
        // while the others must fill the same amount.
        testsupport::expectSamePicture(*culled, *whole, 0);
        if (c.trims)
            EXPECT_LT(trimmed, full - 0.05);
        else
            EXPECT_NEAR(trimmed, full, 1e-9);
    }
}

// Light added as a fan of triangles, as particles draw.
class Glow : public Node {
public:
    // The texture is only borrowed, so the caller must keep it alive for as long as the node may
    // draw.
    static Glow* create(engine::Texture* texture)
    {
        Glow* node = engine::createAutoreleased<Glow>();
        node->texture_ = texture;
        return node;
    }
    // The corners are fixed window coordinates and the node's transform is ignored, so moving the
    // node would not move the light.
    void draw(engine::Renderer& renderer, const engine::AffineTransform&) override
    {
        const engine::Color4B warm(250, 180, 60, 170);
        const engine::Vertex vertices[] = {{{8, 6}, warm, {0, 1}},
                                           {{50, 12}, warm, {1, 1}},
                                           {{44, 58}, warm, {1, 0}},
                                           {{4, 40}, engine::Color4B(90, 250, 140, 120), {0, 0}}};
        const int indices[] = {0, 1, 2, 0, 2, 3};
        renderer.drawTriangles(texture_, vertices, indices, engine::BlendFunc::ADDITIVE);
    }
    // Must agree with the additive blending in draw. Sums stop at 255, so darkening the parts is
    // not the same as darkening the result: 200 + 100 shows 255, halved about 127, while 100 + 50
    // gives 150.
    bool addsLight() const override { return true; }

private:
    engine::Texture* texture_ = nullptr;
};

// Paints a picture into a render target of its own as it draws, then shows
// it, as a render texture does.
class Painter : public Node {
public:
    static Painter* create(engine::Texture* picture, engine::Texture* target)
    {
        Painter* node = engine::createAutoreleased<Painter>();
        node->picture_ = picture;
        node->target_ = target;
        return node;
    }
    // The 20 x 20 quad leaves a clear margin of two pixels in the 24 x 24 target, which is then
    // shown at its own size from (30, 12) to (54, 36).
    void draw(engine::Renderer& renderer, const engine::AffineTransform&) override
    {
        // Corners run from the bottom left round to the top left. The bottom ones take v = 1, so
        // the picture's first row ends up at the top.
        const std::array<engine::Vec2, 4> uvs = {engine::Vec2{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        // When the target can't be started nothing is drawn, and endTarget is not reached, so the
        // two calls stay paired.
        if (!renderer.beginTarget(target_, engine::Color4B(0, 0, 0, 0)))
            return;
        renderer.drawQuad(picture_, {engine::Vec2{2, 2}, {22, 2}, {22, 22}, {2, 22}}, uvs,
                          engine::Color4B(255, 255, 255, 200));
        // The target must be closed before it is used as a source; the quad after it then goes to
        // the window.
        renderer.endTarget();
        renderer.drawQuad(target_, {engine::Vec2{30, 12}, {54, 12}, {54, 36}, {30, 36}}, uvs,
                          engine::Color4B(255, 255, 255, 255));
    }

private:
    engine::Texture* picture_ = nullptr;
    engine::Texture* target_ = nullptr;
};

// A dialog's backdrop: a see-through picture of one flat colour, stretched
// over the whole window.
Sprite* backdrop(engine::Renderer& renderer, const engine::Color4B& colour)
{
    RefPtr<engine::Image> image = engine::Image::createWithRawData(4, 4, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image->setPixel(x, y, colour);
    Sprite* sprite = Sprite::createWithTexture(engine::Texture::create(renderer, *image));
    sprite->setAnchorPoint({0, 0});
    // Four pixels at scale 17 make 68, which covers the 64 wide window from its bottom-left
    // corner. At 0.9 of that scale it is 61.2 and falls short.
    sprite->setScale(kBackdropScale);
    return sprite;
}

// A black backdrop is not drawn: what lies under it comes out darkened as
// it would under the backdrop, whatever drew it (pictures, a render
// target's picture, a picture multiplied with what is under it), and what
// comes after it is not darkened. Backdrops that are not black, do not hold
// the whole window, or lie over added light (which may have reached white)
// are drawn as before.
TEST_F(DrawCullerTest, ABlackBackdropDarkensWhatLiesUnderItInsteadOfBeingDrawn)
{
    RefPtr<engine::Texture> background = detailedPicture(*renderer, 50, 45);
    RefPtr<engine::Texture> ghost = detailedPicture(*renderer, 20, 20, 160);
    RefPtr<engine::Texture> target = engine::Texture::createRenderTarget(*renderer, 24, 24);

    // under and over add nodes before and after the backdrop, and leftOut says whether the
    // backdrop is expected to be replaced by darkening.
    struct Case {
        const char* what;
        std::function<void(Node* scene)> under;
        engine::Color4B backdropColour;
        float backdropScale;
        uint8_t backdropOpacity;
        std::function<void(Node* scene)> over;
        bool leftOut;
    };
    auto nothing = [](Node*) {};
    // Alpha 150 leaves 105/255, about 41 percent, of what lies below. At opacity 128 the alpha
    // falls to about 75 and some 71 percent remains.
    const engine::Color4B black(0, 0, 0, 150);
    const Case cases[] = {
        {"pictures", nothing, black, kBackdropScale, 255, nothing, true},
        {"light added under the backdrop, which then is drawn",
         [&](Node* scene) { scene->addChild(Glow::create(ghost.get())); }, black, kBackdropScale, 255, nothing, false},
        {"light added over the backdrop", nothing, black, kBackdropScale, 255,
         [&](Node* scene) { scene->addChild(Glow::create(ghost.get())); }, true},
        {"a picture painted into a render target during the frame",
         [&](Node* scene) { scene->addChild(Painter::create(ghost.get(), target.get())); }, black, kBackdropScale,
         255, nothing, true},
        {"a picture multiplied with what is under it",
         [&](Node* scene) {
             Sprite* shade = Sprite::createWithTexture(ghost.get());
             // The result is this picture times what is already there, so the darkening may count
             // only once. If both factors were cut to 0.41, the product would drop to about 0.17.
             shade->setBlendFunc({engine::BlendFunc::DST_COLOR, engine::BlendFunc::ZERO});
             shade->setPosition(20, 44);
             scene->addChild(shade);
         },
         black, kBackdropScale, 255, nothing, true},
        {"the backdrop faded to half", nothing, black, kBackdropScale, 128, nothing, true},
        {"a picture over the backdrop",
         nothing, black, kBackdropScale, 255,
         [&](Node* scene) {
             Sprite* card = Sprite::createWithTexture(ghost.get());
             card->setPosition(30, 30);
             scene->addChild(card);
         },
         true},
        {"a tinted backdrop", nothing, engine::Color4B(40, 10, 60, 150), kBackdropScale, 255, nothing, false},
        {"a backdrop short of the window", nothing, black, kBackdropScale * 0.9f, 255, nothing, false},
    };
    director().setClearColor(engine::Color4B(10, 120, 30, 255));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->removeAllChildren();
        Sprite* back = Sprite::createWithTexture(background.get());
        back->setScale(1.43f);
        // The background sits four pixels higher than in the test before, so a strip of the clear
        // colour shows along the bottom and has to be darkened too.
        back->setPosition(31.7f, 36.2f);
        scene()->addChild(back);
        Sprite* faint = Sprite::createWithTexture(ghost.get());
        faint->setRotation(30);
        faint->setPosition(36, 34);
        scene()->addChild(faint);
        // Children are added in drawing order: what the backdrop dims, the backdrop, then what
        // must stay undimmed.
        c.under(scene());
        Sprite* dim = backdrop(*renderer, c.backdropColour);
        dim->setScale(c.backdropScale);
        dim->setOpacity(c.backdropOpacity);
        scene()->addChild(dim);
        c.over(scene());

        // Draws the unchanged scene with or without trimming and hands back both its picture and
        // how many screens it filled. The switch is set before drawing because it governs that
        // frame.
        auto frame = [&](bool trim, double& screens) {
            director().setTrimCovered(trim);
            renderer->requestFrameCapture();
            director().drawScene();
            screens = renderer->getFrameStats().screensFilled;
            return RefPtr<engine::Image>(renderer->takeCapturedFrame());
        };
        double leftOutScreens = 0, wholeScreens = 0;
        RefPtr<engine::Image> darkened = frame(true, leftOutScreens);
        RefPtr<engine::Image> whole = frame(false, wholeScreens);
        // Trimming is switched on again before the assertion, which would leave the test early on
        // failure.
        director().setTrimCovered(true);
        ASSERT_TRUE(darkened && whole);

        // A difference of up to 2 per channel is allowed, since darkening each drawing rounds at
        // other points than blending one backdrop over the finished result. Leaving the backdrop
        // out must save about a whole screen.
        testsupport::expectSamePicture(*darkened, *whole, 2);
        // The backdrop fills at least the window when it is drawn.
        if (c.leftOut)
            EXPECT_LT(leftOutScreens, wholeScreens - 0.99);
        else
            EXPECT_NEAR(leftOutScreens, wholeScreens, 1e-9);
    }
}

} // namespace
