/*
 * Checks how bites clear pixels from a picture, how the area still showing is measured, and how a
 * bite reaches the texture on screen. The picture tests compare each pixel with a separate
 * definition of the shapes, so both the cleared and the untouched parts are covered. Bite
 * positions count y up from the bottom, while image rows count down from the top, so the checks
 * convert with row = height - y. The last test goes through the manager, which needs both an image
 * and a sprite before it can bite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "steps/dessert/KeloEatManager.h"
#include "tests/support/GameTestFixture.h"

namespace {

// Bites on a picture of the window's real size, 1080 x 1920.
class KeloEatManagerTest : public testsupport::GameTestFixture {
protected:
    static constexpr int kW = 1080, kH = 1920;

    // An opaque picture whose every pixel is told apart by its colour.
    static engine::Image* fullPicture()
    {
        std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
        for (int row = 0; row < kH; ++row)
            for (int x = 0; x < kW; ++x) {
                uint8_t* p = &rgba[(static_cast<size_t>(row) * kW + x) * 4];
                // The casts keep the low eight bits, so column 300 gives red 44. checkEveryPixel()
                // casts in the same way, and the two must stay alike.
                p[0] = static_cast<uint8_t>(x);
                p[1] = static_cast<uint8_t>(row);
                p[2] = static_cast<uint8_t>(x ^ row);
                p[3] = 255;
            }
        return engine::Image::createWithRawData(kW, kH, rgba.data());
    }

    // Whether the point (x, y), y up from the bottom, lies in the shape, as
    // the bite's ranges define it.
    static bool inShape(int x, int y, float px, float py, float r, BITE_SHAPE shape)
    {
        // Half the width and half the height. With r = 30 a square spans 60 by 60, a wide bite 120
        // by 60 and a tall one 60 by 120.
        float hw = r, hh = r;
        if (shape == BITE_WIDE)
            hw = 2 * r;
        if (shape == BITE_TALL)
            hh = 2 * r;
        // The lower edges are cut to whole numbers but the upper ones are not. For px = 300.5 and
        // r = 30, the columns run from 270 to 330, which makes 61.
        const float x0 = std::trunc(px - hw), y0 = std::trunc(py - hh);
        if (x < x0 || x > px + hw || y < y0 || y > py + hh)
            return false;
        // The distance must be strictly less than r, so a point exactly on the circle stays. The
        // box test above still applies to the disc.
        if (shape == BITE_DISC)
            return (x - px) * (x - px) + (y - py) * (y - py) < r * r;
        return true;
    }

    // Every pixel against the shape: alpha 0 inside, everything untouched
    // outside (colour kept inside too). Answers the number cleared.
    static int checkEveryPixel(const engine::Image& image, const std::function<bool(int x, int y)>& bitten)
    {
        // The loops stop after five wrong pixels, so one broken shape does not flood the output.
        // The count returned is then only partial.
        int cleared = 0, wrong = 0;
        const uint8_t* data = image.getData();
        for (int row = 0; row < kH && wrong < 5; ++row)
            for (int x = 0; x < kW && wrong < 5; ++x) {
                const uint8_t* p = &data[(static_cast<size_t>(row) * kW + x) * 4];
                // Row 0 is y = 1920 and the last row, 1919, is y = 1, so y = 0 never occurs in the
                // picture.
                const bool expectBitten = bitten(x, kH - row);
                const bool colourKept = p[0] == static_cast<uint8_t>(x) && p[1] == static_cast<uint8_t>(row) &&
                                        p[2] == static_cast<uint8_t>(x ^ row);
                // Colour must survive even where alpha becomes 0: a bite changes only the alpha
                // byte.
                if (!colourKept || p[3] != (expectBitten ? 0 : 255)) {
                    ADD_FAILURE() << "pixel at column " << x << ", row " << row << " has alpha " << int(p[3])
                                  << (expectBitten ? ", should be bitten" : ", should be untouched");
                    ++wrong;
                }
                cleared += p[3] == 0 ? 1 : 0;
            }
        return cleared;
    }
};

TEST_F(KeloEatManagerTest, EachShapeClearsExactlyItsPixelsOnAFullSizePicture)
{
    struct Case {
        const char* what;
        float px, py;
        BITE_SHAPE shape;
        // In the middle of the picture this is close to the true area: a disc of radius 30 covers
        // about 2827, a square 3600. At the edges only part of the shape falls on the picture, so
        // the floors are lower.
        int minCleared; // a floor that a shape of that size must reach
    };
    const Case cases[] = {
        {"disc in the middle", 540.4f, 960.7f, BITE_DISC, 2700},
        {"square in the middle", 300.5f, 1200.2f, BITE_SQUARE, 3600},
        {"wide rectangle", 700.0f, 400.0f, BITE_WIDE, 7200},
        {"tall rectangle", 100.9f, 1500.1f, BITE_TALL, 7200},
        {"disc over the bottom-left corner", 10.0f, 12.0f, BITE_DISC, 300},
        {"square over the top-right corner", 1075.0f, 1915.0f, BITE_SQUARE, 300},
        {"wide rectangle over the left edge", 5.0f, 800.0f, BITE_WIDE, 2000},
    };
    const float r = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new picture for every case, as pixels cleared by an earlier bite would upset both
        // counts.
        engine::RefPtr<engine::Image> image(fullPicture());
        BiteRegion region = KeloEatManager::bitePicture(*image, c.px, c.py, r, c.shape);
        int cleared = checkEveryPixel(*image, [&](int x, int y) { return inShape(x, y, c.px, c.py, r, c.shape); });
        EXPECT_GE(cleared, c.minCleared);
        // The region reported is exactly the box of what was cleared.
        ASSERT_FALSE(region.empty());
        // Counts the cleared pixels within the reported region. This equals the count over the
        // whole picture only if none lies outside it.
        int inRegion = 0;
        for (int row = region.top; row < region.top + region.height; ++row)
            for (int x = region.left; x < region.left + region.width; ++x)
                inRegion += image->getPixel(x, row).a == 0 ? 1 : 0;
        EXPECT_EQ(inRegion, cleared) << "something was cleared outside the reported region";
        EXPECT_GE(region.left, 0);
        EXPECT_LE(region.left + region.width, kW);
        EXPECT_GE(region.top, 0);
        EXPECT_LE(region.top + region.height, kH);
    }
}

TEST_F(KeloEatManagerTest, ABiteOffThePictureChangesNothing)
{
    engine::RefPtr<engine::Image> image(fullPicture());
    // Each point is too far out for even the tall shape to reach in. At y = -100 it ends at -40,
    // and at y = 2100 it starts at 2040, above the top at 1920.
    for (auto [px, py] : {std::pair{-100.0f, 500.0f}, {500.0f, -100.0f}, {1200.0f, 500.0f}, {500.0f, 2100.0f}}) {
        BiteRegion region = KeloEatManager::bitePicture(*image, px, py, 30, BITE_TALL);
        EXPECT_TRUE(region.empty()) << px << ", " << py;
    }
    // One check after all four bites is enough, because they share the same picture and any change
    // would remain.
    EXPECT_EQ(checkEveryPixel(*image, [](int, int) { return false; }), 0);
}

TEST_F(KeloEatManagerTest, TheVisibleAreaIsTheBoxOfEveryPixelThatShows)
{
    engine::RefPtr<engine::Image> image(engine::Image::createWithRawData(kW, kH, nullptr));
    BiteRegion none = KeloEatManager::visibleArea(*image);
    EXPECT_EQ(none.width, kW) << "nothing shows: the whole picture";
    EXPECT_EQ(none.height, kH);
    // A faint pixel counts as much as an opaque one.
    image->setPixel(300, 700, {10, 10, 10, 1});
    // This pixel sets the right edge, the first one the left and top edges, and the third the
    // bottom edge, so no single pixel gives the whole box.
    image->setPixel(820, 705, {10, 10, 10, 255});
    image->setPixel(500, 1400, {10, 10, 10, 128});
    BiteRegion area = KeloEatManager::visibleArea(*image);
    EXPECT_EQ(area.left, 300);
    EXPECT_EQ(area.top, 700);
    // Both end columns count: 820 - 300 + 1 = 521. The height follows in the same way: 1400 - 700
    // + 1 = 701.
    EXPECT_EQ(area.width, 521);
    EXPECT_EQ(area.height, 701);
}

TEST_F(KeloEatManagerTest, ABiteShowsOnTheSpritesTextureAndTheRestStaysAsItWas)
{
    ASSERT_TRUE(attachRenderer());
    engine::Image* image = fullPicture();
    // The texture is made from the uneaten picture, so any hole found in it later must have come
    // from a bite.
    engine::Texture* texture = engine::Texture::create(*director().getRenderer(), *image);
    ASSERT_NE(texture, nullptr);
    engine::RefPtr<engine::Sprite> sprite(engine::Sprite::createWithTexture(texture));
    KeloEatManager* eat = KeloEatManager::getInstance();
    eat->setImage(image);
    eat->setSprite(sprite.get());

    // Two bites far apart and of different shapes show that the second does not undo the first on
    // the texture.
    BiteRegion first = eat->bite(200, 300, 30, BITE_SQUARE);
    BiteRegion second = eat->bite(900, 1700, 30, BITE_DISC);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // Reads the pixels back from the texture itself, as checking the image alone would not show
    // that the change got there.
    engine::RefPtr<engine::Image> shown(texture->readToImage());
    ASSERT_NE(shown.get(), nullptr);
    // Bitten in both places, on the texture as in the image.
    EXPECT_EQ(shown->getPixel(200, kH - 300).a, 0);
    EXPECT_EQ(shown->getPixel(900, kH - 1700).a, 0);
    EXPECT_EQ(image->getPixel(200, kH - 300).a, 0);
    // Untouched elsewhere, colours and all.
    for (auto [x, row] : {std::pair{0, 0}, {540, 960}, {1079, 1919}, {260, kH - 300}, {900, kH - 1600}}) {
        engine::Color4B p = shown->getPixel(x, row);
        EXPECT_EQ(p.a, 255) << x << ", " << row;
        EXPECT_EQ(p.r, static_cast<uint8_t>(x)) << x << ", " << row;
        EXPECT_EQ(p.g, static_cast<uint8_t>(row)) << x << ", " << row;
    }
    // Without a sprite nothing is bitten.
    sprite.reset();
    // The manager does not keep the sprite alive: once the test's reference is gone and a frame
    // has run, getSprite() answers null.
    advanceFrames(1);
    ASSERT_EQ(eat->getSprite(), nullptr);
    // The point is in the middle of the picture, so the empty region is due to the missing sprite
    // and not to a miss.
    EXPECT_TRUE(eat->bite(540, 960, 30, BITE_SQUARE).empty());
}

} // namespace
