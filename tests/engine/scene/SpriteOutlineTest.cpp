// Sprites whose pictures have a see-through margin are drawn as the part of
// their quad inside the picture's outline: it must look exactly the same
// as the whole quad, however the sprite is placed, and fill less.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "tests/support/SceneRenderFixture.h"

namespace {

using engine::Color4B;
using engine::Image;
using engine::RefPtr;
using engine::Sprite;
using engine::Texture;

// Sharp detail, so any shift of what a pixel samples shows.
Color4B detail(int x, int y, uint8_t alpha)
{
    // Unsigned products wrap instead of overflowing, and the XOR of the two is split into three
    // colour bytes. Pixel (0, 0) gives h = 0 and so the colour (0, 0, 0), while its neighbour (1,
    // 0) gives 0x0466F45D and so (93, 244, 102).
    const unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u;
    return {uint8_t(h), uint8_t(h >> 8), uint8_t(h >> 16), alpha};
}

RefPtr<Texture> picture(engine::Renderer& renderer, int width, int height,
                        const std::function<Color4B(int x, int y)>& paint)
{
    RefPtr<Image> image = Image::createWithRawData(width, height, nullptr);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->setPixel(x, y, paint(x, y));
    return RefPtr<Texture>(Texture::create(renderer, *image));
}

// Rays that fade towards a circle and stop there, faint between the rays;
// the corners are clear, in the colour given.
RefPtr<Texture> halo(engine::Renderer& renderer, int size, Color4B clear)
{
    return picture(renderer, size, size, [size, clear](int x, int y) {
        // Measured from pixel centres, so the circle is symmetric: at size 30, columns 14 and 15
        // lie at -0.5 and 0.5 from the middle.
        const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0, r = std::hypot(dx, dy);
        // Less than half the size, so a clear margin stays on all four sides: at size 30 the
        // radius is 13.5, which leaves 1.5 pixels.
        const double radius = size * 0.45;
        if (r >= radius)
            return clear;
        // Adding 4 to an angle between -pi and pi keeps it positive, so the remainder is never
        // negative. Doubling makes sectors half a radian wide, numbered 1 to 14; the even ones are
        // rays.
        const bool ray = int(std::floor((std::atan2(dy, dx) + 4) * 2)) % 2 == 0;
        // A ray's alpha falls from near 255 in the middle through 165 at half the radius to about
        // 75 at the rim. Between the rays it is 25, so no pixel inside the circle is fully clear.
        return detail(x, y, ray ? uint8_t(255 - r / radius * 180) : uint8_t(25));
    });
}

class SpriteOutlineTest : public testsupport::SceneRenderFixture {
protected:
    struct Drawn {
        RefPtr<Image> frame;
        double screens = 0;
        int triangles = 0;
    };

    // Draws the current scene once. The capture is requested before the draw it is meant for, and
    // outlines are switched on again afterwards, so the setting does not leak into later drawing.
    Drawn draw(bool outlines)
    {
        renderer->setOutlinesUsed(outlines);
        renderer->requestFrameCapture();
        director().drawScene();
        renderer->setOutlinesUsed(true);
        const engine::Renderer::FrameStats& stats = renderer->getFrameStats();
        return {renderer->takeCapturedFrame(), stats.screensFilled, stats.triangles};
    }
};

TEST_F(SpriteOutlineTest, OutlinedSpritesLookExactlyAsTheirWholeQuads)
{
    // Both have alpha 0 and differ only in their hidden colour, which matters once a blend
    // function adds source colour without multiplying it by alpha.
    const Color4B black(0, 0, 0, 0), magenta(255, 0, 255, 0);
    RefPtr<Texture> haloPicture = halo(*renderer, 30, black);
    RefPtr<Texture> magentaHalo = halo(*renderer, 30, magenta);
    // Shows right up to the middle of every edge, clear in the corners.
    RefPtr<Texture> diamond = picture(*renderer, 21, 21, [](int x, int y) {
        return std::abs(x - 10) + std::abs(y - 10) <= 10 ? detail(x, y, 255) : Color4B(0, 0, 0, 0);
    });
    RefPtr<Texture> opaque = picture(*renderer, 20, 14, [](int x, int y) { return detail(x, y, 255); });
    // The halo drawn into a render target, shown by a sprite.
    RefPtr<Texture> target(Texture::createRenderTarget(*renderer, 30, 30));
    ASSERT_TRUE(haloPicture && magentaHalo && diamond && opaque && target);
    ASSERT_FALSE(haloPicture->getVisibleOutline().isEmpty());
    ASSERT_TRUE(renderer->beginTarget(target.get(), Color4B(0, 0, 0, 0)));
    // This sprite is in no scene, so it is visited by hand between beginTarget and endTarget.
    // Centred on (15, 15), its 30 x 30 quad fills the target exactly.
    RefPtr<Sprite> inTarget(Sprite::createWithTexture(haloPicture.get()));
    inTarget->setPosition(15, 15);
    inTarget->visit(*renderer, engine::AffineTransform::identity());
    renderer->endTarget();

    // The textures are borrowed from the RefPtrs above, which outlive the table. The last field
    // tells whether a fan of triangles is expected or the whole quad.
    struct Case {
        const char* what;
        Texture* texture;
        std::function<void(Sprite*)> arrange;
        bool outlined;
    };
    const Case cases[] = {
        {"a halo off the pixel grid", haloPicture.get(), [](Sprite* s) { s->setPosition(30.3f, 33.6f); }, true},
        {"scaled up and turned", haloPicture.get(),
         [](Sprite* s) {
             s->setScale(1.7f);
             s->setRotation(33);
             s->setPosition(31.2f, 30.7f);
         },
         true},
        {"scaled down and mirrored both ways", haloPicture.get(),
         [](Sprite* s) {
             s->setScale(0.6f);
             s->setFlippedX(true);
             s->setFlippedY(true);
             s->setPosition(20.4f, 41.3f);
         },
         true},
        {"stretched, tinted and faded", haloPicture.get(),
         [](Sprite* s) {
             s->setScale(2.1f, 1.3f);
             s->setColor(engine::Color3B(200, 120, 255));
             s->setOpacity(140);
             s->setPosition(33.7f, 29.1f);
         },
         true},
        {"added as light, turned", haloPicture.get(),
         [](Sprite* s) {
             s->setBlendFunc(engine::BlendFunc::ADDITIVE);
             s->setScale(1.5f);
             s->setRotation(-20);
             s->setPosition(32.5f, 31.8f);
         },
         true},
        {"premultiplied, clear pixels black", haloPicture.get(),
         [](Sprite* s) {
             s->setBlendFunc(engine::BlendFunc::PREMULTIPLIED);
             s->setScale(1.9f);
             s->setPosition(30.6f, 34.2f);
         },
         true},
        {"premultiplied, clear pixels magenta: the clear pixels add colour", magentaHalo.get(),
         [](Sprite* s) {
             s->setBlendFunc(engine::BlendFunc::PREMULTIPLIED);
             s->setScale(1.9f);
             s->setPosition(30.6f, 34.2f);
         },
         false},
        {"clear pixels magenta, blended normally", magentaHalo.get(),
         [](Sprite* s) {
             s->setScale(1.9f);
             s->setRotation(12);
             s->setPosition(30.6f, 34.2f);
         },
         true},
        {"copied over what is there", haloPicture.get(),
         [](Sprite* s) {
             // Without blending, clear pixels replace the backdrop too, so leaving out the margin
             // would change the picture.
             s->setBlendFunc(engine::BlendFunc::DISABLE);
             s->setScale(1.4f);
             s->setPosition(30.6f, 34.2f);
         },
         false},
        {"half off the window", haloPicture.get(),
         [](Sprite* s) {
             s->setScale(2.2f);
             s->setPosition(60.3f, 10.6f);
         },
         true},
        {"showing part of its picture", haloPicture.get(),
         [](Sprite* s) {
             // The outline belongs to the whole 30 x 30 picture; when only a part is shown, the
             // whole quad is expected.
             s->setTextureRect(engine::Rect(2, 3, 20, 22));
             s->setScale(1.8f);
             s->setPosition(30.6f, 34.2f);
         },
         false},
        {"a picture that reaches its edges, scaled up", diamond.get(),
         [](Sprite* s) {
             s->setScale(2.6f);
             s->setRotation(7);
             s->setPosition(31.4f, 32.7f);
         },
         true},
        {"an opaque picture", opaque.get(),
         [](Sprite* s) {
             s->setScale(2.3f);
             s->setPosition(31.4f, 32.7f);
         },
         false},
        {"a render target's picture", target.get(),
         [](Sprite* s) {
             s->setScale(1.6f);
             s->setPosition(31.4f, 32.7f);
         },
         false},
    };
    // Opaque detail behind the sprite makes a pixel that is wrongly drawn or left out visible.
    // Scaled by 1.43 it is 71.5 x 64.35 and reaches from -4.05 to 67.45 across and from 0.025 to
    // 64.375 up, which covers every pixel centre of the 64 x 64 window.
    RefPtr<Texture> backdrop = picture(*renderer, 50, 45, [](int x, int y) { return detail(x, y, 255); });
    director().setClearColor(Color4B(10, 20, 30, 255));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->removeAllChildren();
        Sprite* back = Sprite::createWithTexture(backdrop.get());
        back->setScale(1.43f);
        back->setPosition(31.7f, 32.2f);
        scene()->addChild(back);
        Sprite* sprite = Sprite::createWithTexture(c.texture);
        c.arrange(sprite);
        scene()->addChild(sprite);

        // The scene is not touched between the two draws, so the outline setting is their only
        // difference.
        const Drawn outlined = draw(true);
        const Drawn whole = draw(false);
        ASSERT_TRUE(outlined.frame && whole.frame);
        // The fan's triangles spread the texture coordinates with their own
        // rounding, so a filtered pixel may come out a unit apart; an
        // outline a texel too tight shows by far more.
        testsupport::expectSamePicture(*outlined.frame, *whole.frame, 1);
        // With outlines off nothing may count as triangles, not even the backdrop, so triangles in
        // the first draw come from a fan.
        EXPECT_EQ(whole.triangles, 0);
        EXPECT_EQ(outlined.triangles > 0, c.outlined);
        if (c.outlined)
            EXPECT_LT(outlined.screens, whole.screens);
        else
            EXPECT_DOUBLE_EQ(outlined.screens, whole.screens);
    }
}

// The statistics count the fan: for a halo, the area of its outline
// rather than of its square.
TEST_F(SpriteOutlineTest, AHaloFillsOnlyItsOutline)
{
    RefPtr<Texture> haloPicture = halo(*renderer, 40, Color4B(0, 0, 0, 0));
    const engine::PixelOutline& outline = haloPicture->getVisibleOutline();
    ASSERT_FALSE(outline.isEmpty());
    Sprite* sprite = Sprite::createWithTexture(haloPicture.get());
    // Scaling by 1.1 multiplies areas by 1.21, and turning leaves them as they are. Half the
    // diagonal of the 44 x 44 quad is about 31.1, so even turned it stays inside the 64 x 64
    // window and no area is cut off.
    sprite->setScale(1.1f);
    sprite->setRotation(40);
    sprite->setPosition(32, 32);
    scene()->addChild(sprite);

    const double window = 64.0 * 64.0;
    EXPECT_NEAR(draw(false).screens, 40.0 * 40.0 * 1.21 / window, 1e-4);
    const double filled = draw(true).screens;
    EXPECT_NEAR(filled, outline.getArea() * 1.21 / window, 1e-4);
    // A circle of radius 18 covers about 1018 of the square's 1600 texels, or 64 percent; the
    // factor 0.85 leaves room for an outline looser than the circle.
    EXPECT_LT(filled, 0.85 * 40.0 * 40.0 * 1.21 / window);
}

} // namespace
