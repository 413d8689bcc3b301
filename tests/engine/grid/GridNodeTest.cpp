#include "engine/grid/GridNode.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/grid/TileDissolve.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/grid/GridScene.h"

using engine::Color4B;
using engine::GridNode;
using engine::Image;
using engine::Rect;
using engine::RefPtr;
using testsupport::PatchNode;
using namespace testsupport::colours;

namespace {

// Engine point (x, y), y up, as a pixel of a read-back image (rows from the top).
Color4B at(const Image& image, int x, int y)
{
    return image.getPixel(x, image.getHeight() - 1 - y);
}

class GridNodeTest : public gridtest::GridScene {
protected:
    // A grid node 8 points up and right of the scene's origin, holding a
    // picture of red below y 24 and blue above (in its own coordinates),
    // 48 x 48: red covers window y 8..32, blue 32..56.
    void SetUp() override
    {
        GridScene::SetUp();
        grid = GridNode::create();
        grid->setPosition(8, 8);
        grid->addChild(PatchNode::create(Rect(0, 0, 48, 24), kRed));
        grid->addChild(PatchNode::create(Rect(0, 24, 48, 24), kBlue));
        scene()->addChild(grid);
    }

    void expectPicture(const Image& image)
    {
        struct Probe {
            int x, y;
            Color4B colour;
        };
        const Probe probes[] = {
            {8, 8, kRed},     {55, 8, kRed},   {30, 31, kRed},  {30, 32, kBlue}, {8, 55, kBlue},
            {55, 55, kBlue},  {7, 20, kClear}, {56, 20, kClear}, {30, 7, kClear}, {30, 56, kClear},
        };
        for (const Probe& p : probes)
            EXPECT_EQ(at(image, p.x, p.y), p.colour) << "at " << p.x << "," << p.y << ": " << testsupport::toString(at(image, p.x, p.y));
    }

    GridNode* grid = nullptr;
};

TEST_F(GridNodeTest, TiledPictureLooksLikeTheChildrenUntilTilesFade)
{
    RefPtr<Image> plain = drawScene();
    ASSERT_TRUE(plain);
    {
        SCOPED_TRACE("no grid");
        expectPicture(*plain);
    }

    // Cut into 4 x 4 tiles of 16 points, all opaque: the same picture, the
    // right way up, through the offscreen copy.
    ASSERT_TRUE(grid->setGridSize(4, 4));
    EXPECT_TRUE(grid->isGridActive());
    RefPtr<Image> tiled = drawScene();
    ASSERT_TRUE(tiled);
    {
        SCOPED_TRACE("opaque tiles");
        expectPicture(*tiled);
    }

    // Tiles count from the bottom-left of the window.
    grid->setTileOpacity(0, 0, 0);
    grid->setTileOpacity(3, 3, 128);
    grid->setTileOpacity(9, 9, 0); // outside: ignored
    RefPtr<Image> faded = drawScene();
    ASSERT_TRUE(faded);
    EXPECT_EQ(at(*faded, 8, 8), kClear);
    EXPECT_EQ(at(*faded, 15, 15), kClear);
    EXPECT_EQ(at(*faded, 16, 8), kRed) << "the next tile is untouched";
    EXPECT_EQ(at(*faded, 8, 16), kRed);
    Color4B half = at(*faded, 50, 50);
    EXPECT_NEAR(half.b, 255, 2);
    EXPECT_NEAR(half.a, 128, 2);
    EXPECT_EQ(at(*faded, 47, 50), kBlue);

    // Turning the grid off draws the children straight again.
    ASSERT_TRUE(grid->setGridSize(0, 0));
    EXPECT_FALSE(grid->isGridActive());
    RefPtr<Image> again = drawScene();
    ASSERT_TRUE(again);
    SCOPED_TRACE("grid off");
    expectPicture(*again);
}

TEST_F(GridNodeTest, DissolvedGridShowsNothing)
{
    grid->runAction(engine::TileDissolve::create(1.5f, 8, 8));
    frames(45);
    RefPtr<Image> halfway = drawScene();
    ASSERT_TRUE(halfway);
    EXPECT_EQ(at(*halfway, 9, 9), kClear) << "bottom-left goes first";
    EXPECT_EQ(at(*halfway, 54, 54), kBlue) << "top-right is still there";

    frames(45);
    RefPtr<Image> after = drawScene();
    ASSERT_TRUE(after);
    for (int y = 0; y < kSize; y += 3)
        for (int x = 0; x < kSize; x += 3)
            ASSERT_EQ(at(*after, x, y), kClear) << "at " << x << "," << y;
}

TEST_F(GridNodeTest, GridRectLimitsWhatIsCutUp)
{
    // Only the window's middle 32 x 32 is captured and drawn.
    grid->setGridRect(Rect(16, 16, 32, 32));
    ASSERT_TRUE(grid->setGridSize(2, 2));
    grid->setTileOpacity(0, 0, 0);
    RefPtr<Image> image = drawScene();
    ASSERT_TRUE(image);
    EXPECT_EQ(at(*image, 20, 20), kClear) << "its bottom-left tile is off";
    EXPECT_EQ(at(*image, 40, 20), kRed);
    EXPECT_EQ(at(*image, 40, 40), kBlue);
    EXPECT_EQ(at(*image, 10, 10), kClear) << "outside the area nothing is drawn";
}

TEST_F(GridNodeTest, StillPictureIsDrawnOnceAndAgainOnlyWhenItChanges)
{
    ASSERT_TRUE(grid->setGridSize(4, 4));
    engine::Node* paint = grid->getChildren().front();
    auto drawsAfter = [&](const char* what, auto change) {
        SCOPED_TRACE(what);
        uint64_t before = grid->getPictureDrawCount();
        change();
        RefPtr<Image> image = drawScene();
        EXPECT_TRUE(image);
        return grid->getPictureDrawCount() - before;
    };
    EXPECT_EQ(drawsAfter("first frame", [] {}), 1u);
    EXPECT_EQ(drawsAfter("nothing changed", [] {}), 0u);
    EXPECT_EQ(drawsAfter("a tile fades", [&] { grid->setTileOpacity(1, 1, 40); }), 0u);
    EXPECT_EQ(drawsAfter("a child moves", [&] { paint->setPositionX(4); }), 1u);
    EXPECT_EQ(drawsAfter("a child fades", [&] { paint->setOpacity(100); }), 1u);
    EXPECT_EQ(drawsAfter("a child hides", [&] { paint->setVisible(false); }), 1u);
    EXPECT_EQ(drawsAfter("a child shows", [&] { paint->setVisible(true); }), 1u);
    EXPECT_EQ(drawsAfter("the grid node moves", [&] { grid->setPositionY(10); }), 1u);
    EXPECT_EQ(drawsAfter("a child is added", [&] { paint->addChild(engine::Node::create()); }), 1u);
    EXPECT_EQ(drawsAfter("asked to", [&] { grid->refreshPicture(); }), 1u);
    EXPECT_EQ(drawsAfter("the grid is set again", [&] { grid->setGridSize(2, 2); }), 1u);
    paint->runAction(engine::TileDissolve::create(10.0f, 2, 2)); // any action that keeps running
    EXPECT_EQ(drawsAfter("a child runs an action", [] {}), 1u);
    EXPECT_EQ(drawsAfter("and still runs it", [] {}), 1u);
}

TEST_F(GridNodeTest, DissolveDrawsTheStillPictureOnceAndShowsWhereItMoved)
{
    grid->runAction(engine::TileDissolve::create(1.5f, 8, 8));
    for (int i = 0; i < 20; ++i) {
        frames(1);
        ASSERT_TRUE(drawScene());
    }
    EXPECT_EQ(grid->getPictureDrawCount(), 1u) << "the tiles fade, the picture stays";

    // A moved child shows where it now is, not where the kept picture had it.
    grid->getChildren().front()->setPositionX(8);
    RefPtr<Image> moved = drawScene();
    ASSERT_TRUE(moved);
    EXPECT_EQ(at(*moved, 60, 20), kRed);
    EXPECT_EQ(at(*moved, 12, 20), kClear);
}

// The curtain asks for its picture while it still draws whole: the frame
// that cuts it up then finds it made.
TEST_F(GridNodeTest, APreparedPictureIsMadeBeforeTheGridIsCutUp)
{
    RefPtr<Image> plain = drawScene();
    ASSERT_TRUE(plain);
    EXPECT_EQ(grid->getTargetAllocationCount(), 0u) << "no picture until one is needed";

    grid->prepareTarget();
    RefPtr<Image> whole = drawScene();
    ASSERT_TRUE(whole);
    expectPicture(*whole);
    EXPECT_EQ(grid->getTargetAllocationCount(), 1u);

    ASSERT_TRUE(grid->setGridSize(4, 4));
    RefPtr<Image> cut = drawScene();
    ASSERT_TRUE(cut);
    expectPicture(*cut);
    EXPECT_EQ(grid->getTargetAllocationCount(), 1u) << "the frame that cut it up made another picture";
}

// An opaque picture inside a cut-up grid node covers only the grid's own
// picture: through a faded tile the scene below still shows.
TEST_F(GridNodeTest, ACoverInsideACutUpGridHidesNothingOnScreen)
{
    scene()->addChild(PatchNode::create(Rect(0, 0, kSize, kSize), kRed), -1);
    RefPtr<Image> opaque = Image::createWithRawData(kSize, kSize, nullptr);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            opaque->setPixel(x, y, kBlue);
    auto* cover = engine::Sprite::createWithTexture(engine::Texture::create(*renderer, *opaque));
    ASSERT_TRUE(cover);
    cover->setAnchorPoint({0, 0});
    cover->setPosition(-8, -8); // the grid node sits at (8, 8)
    grid->addChild(cover);
    ASSERT_TRUE(grid->setGridSize(2, 2));
    grid->setTileOpacity(0, 0, 0);

    director().setRenderer(renderer.get());
    renderer->requestFrameCapture();
    director().drawScene();
    RefPtr<Image> frame = renderer->takeCapturedFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(at(*frame, 10, 10), kRed) << "the faded tile shows the scene below";
    EXPECT_EQ(at(*frame, 50, 50), kBlue);
    director().setRenderer(nullptr);
}

// A cut-up curtain over an opaque picture hides what is under its opaque
// tiles: the scene below is drawn only inside the box around the tiles
// that are not (what "screens filled" counts), and shows there.
TEST_F(GridNodeTest, TheSceneBelowACurtainIsDrawnOnlyWhereTilesLetItThrough)
{
    scene()->addChild(PatchNode::create(Rect(0, 0, kSize, kSize), kRed), -1);
    RefPtr<Image> opaque = Image::createWithRawData(kSize, kSize, nullptr);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            opaque->setPixel(x, y, kBlue);
    auto* cover = engine::Sprite::createWithTexture(engine::Texture::create(*renderer, *opaque));
    ASSERT_TRUE(cover);
    cover->setAnchorPoint({0, 0});
    cover->setPosition(-8, -8);
    grid->addChild(cover);
    ASSERT_TRUE(grid->setGridSize(2, 2));
    director().setRenderer(renderer.get());
    auto screens = [&] {
        director().drawScene();
        return renderer->getFrameStats().screensFilled;
    };
    screens(); // the picture is drawn once; the frames below only draw tiles

    const double whole = screens();
    grid->setTileOpacity(0, 0, 128);
    renderer->requestFrameCapture();
    const double corner = screens();
    RefPtr<Image> frame = renderer->takeCapturedFrame();
    grid->setTileOpacity(1, 1, 128);
    const double box = screens();
    EXPECT_NEAR(corner - whole, 0.25, 1e-6) << "one tile of four lets the scene through";
    EXPECT_NEAR(box - whole, 0.5, 1e-6)
        << "in the box around two opposite tiles, the two opaque ones still hide the scene";

    ASSERT_TRUE(frame);
    Color4B through = at(*frame, 10, 10);
    EXPECT_GT(through.r, 100) << testsupport::toString(through);
    EXPECT_GT(through.b, 100) << testsupport::toString(through);
    EXPECT_EQ(at(*frame, 40, 10), kBlue);
    EXPECT_EQ(at(*frame, 50, 50), kBlue);
    director().setRenderer(nullptr);
}

// A curtain melting over a detailed scene: what its opaque tiles hide is
// left out, and the window looks exactly as when everything is drawn whole.
TEST_F(GridNodeTest, AMeltingCurtainLooksTheSameWithWhatItsOpaqueTilesHideLeftOut)
{
    // Every pixel different from its neighbours, so a piece drawn from the
    // wrong part of its picture, or missing, shows.
    auto detailed = [&](int width, int height, uint8_t alpha) {
        RefPtr<Image> image = Image::createWithRawData(width, height, nullptr);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u;
                image->setPixel(x, y, Color4B(uint8_t(h), uint8_t(h >> 8), uint8_t(h >> 16), alpha));
            }
        return RefPtr<engine::Texture>(engine::Texture::create(*renderer, *image));
    };
    RefPtr<engine::Texture> sceneBack = detailed(50, 45, 255);
    RefPtr<engine::Texture> curtainBack = detailed(kSize, kSize, 255);
    RefPtr<engine::Texture> title = detailed(30, 12, 170);

    struct Case {
        const char* what;
        float progress;   // of a 4 x 4 dissolve
        uint8_t opacity;  // of the curtain
        bool trims;
    };
    const Case cases[] = {
        {"the first corner tile fading", 0.05f, 255, false},
        {"the front across the middle", 0.45f, 255, true},
        {"past the middle: three tiles left whole", 0.6f, 255, true},
        {"the last tile going", 0.9f, 255, false},
        {"a curtain that is itself translucent", 0.45f, 200, false},
    };
    director().setRenderer(renderer.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->removeAllChildren();
        // The new scene: a background larger than the window and off the
        // pixel grid, a translucent picture over it.
        auto* back = engine::Sprite::createWithTexture(sceneBack.get());
        back->setScale(1.43f);
        back->setPosition(31.7f, 32.2f);
        scene()->addChild(back);
        auto* faint = engine::Sprite::createWithTexture(title.get());
        faint->setPosition(28.5f, 30);
        scene()->addChild(faint);
        // The curtain: a full-window picture and a title on it.
        GridNode* curtain = GridNode::create();
        auto* picture = engine::Sprite::createWithTexture(curtainBack.get());
        picture->setAnchorPoint({0, 0});
        curtain->addChild(picture);
        auto* name = engine::Sprite::createWithTexture(title.get());
        name->setPosition(32, 40);
        curtain->addChild(name);
        curtain->setCascadeOpacityEnabled(true);
        curtain->setOpacity(c.opacity);
        scene()->addChild(curtain);
        RefPtr<engine::TileDissolve> dissolve(engine::TileDissolve::create(1.0f, 4, 4));
        dissolve->startWithTarget(curtain);
        dissolve->update(c.progress);

        // The curtain's picture is drawn in the first frame only. Then:
        // only clipped to the box around the faded tiles; trimmed too; with
        // no culling at all, for the look.
        director().drawScene();
        director().setTrimCovered(false);
        director().drawScene();
        const double clipped = renderer->getFrameStats().screensFilled;
        director().setTrimCovered(true);
        renderer->requestFrameCapture();
        director().drawScene();
        const double trimmed = renderer->getFrameStats().screensFilled;
        RefPtr<Image> culled = renderer->takeCapturedFrame();
        ASSERT_TRUE(culled);

        renderer->beginFrame(Color4B(0, 0, 0, 255));
        scene()->visit(*renderer, engine::AffineTransform::identity());
        RefPtr<Image> whole(renderer->readPixels());
        renderer->endFrame();
        ASSERT_TRUE(whole);

        int differing = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (!(culled->getPixel(x, y) == whole->getPixel(x, y)) && differing++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << testsupport::toString(culled->getPixel(x, y))
                                  << ", drawn whole " << testsupport::toString(whole->getPixel(x, y));
        EXPECT_EQ(differing, 0);
        if (c.trims)
            EXPECT_LT(trimmed, clipped - 0.15) << "trimmed " << trimmed << ", clipped " << clipped;
        else
            EXPECT_NEAR(trimmed, clipped, 1e-6);
        dissolve->stop();
    }
    director().setRenderer(nullptr);
}

TEST_F(GridNodeTest, RefusesAGridFinerThanItsLimit)
{
    ASSERT_TRUE(grid->setGridSize(3, 2));
    EXPECT_FALSE(grid->setGridSize(GridNode::kMaxTilesPerSide + 1, 2));
    EXPECT_TRUE(logs.contains("GridNode"));
    EXPECT_EQ(grid->getGridColumns(), 3) << "the old grid stays";
    EXPECT_EQ(grid->getGridRows(), 2);
}

} // namespace
