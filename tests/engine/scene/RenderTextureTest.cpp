#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "tests/support/SceneRenderFixture.h"

namespace {

using engine::Color4B;
using engine::RefPtr;
using engine::RenderTexture;
using engine::Sprite;
using testsupport::near;

using namespace testsupport::colours;

class RenderTextureTest : public testsupport::SceneRenderFixture {
protected:
    void SetUp() override
    {
        SceneRenderFixture::SetUp();
        writePicture("red.png", 1, 1, kRed);
        writePicture("blue.png", 1, 1, kBlue);
    }

    // A sprite of a one-pixel picture stretched over a rectangle (texture
    // pixels, origin bottom-left).
    static Sprite* patch(const char* file, float x, float y, float w, float h)
    {
        Sprite* sprite = Sprite::create(file);
        EXPECT_TRUE(sprite);
        if (!sprite)
            return nullptr;
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(x, y);
        sprite->setScale(w, h);
        return sprite;
    }

    // An 8 x 6 render texture with its upper half red and lower half blue.
    RenderTexture* upperRedLowerBlue()
    {
        RenderTexture* rt = RenderTexture::create(8, 6);
        EXPECT_TRUE(rt);
        if (!rt)
            return nullptr;
        RefPtr<Sprite> upper = patch("red.png", 0, 3, 8, 3);
        RefPtr<Sprite> lower = patch("blue.png", 0, 0, 8, 3);
        EXPECT_TRUE(rt->beginWithClear(0, 0, 0, 0));
        rt->visit(upper.get());
        rt->visit(lower.get());
        rt->end();
        return rt;
    }
};

TEST_F(RenderTextureTest, ReadBackRowOrderFollowsTheFlipFlag)
{
    RefPtr<RenderTexture> rt = upperRedLowerBlue();
    ASSERT_TRUE(rt);
    struct Case {
        bool flip;
        Color4B firstRow, lastRow;
    } cases[] = {{true, kRed, kBlue}, {false, kBlue, kRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flip ? "flipped (top first)" : "unflipped (bottom first)");
        RefPtr<engine::Image> image = rt->newImage(c.flip);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->getWidth(), 8);
        ASSERT_EQ(image->getHeight(), 6);
        for (int x : {0, 7}) {
            EXPECT_TRUE(near(image->getPixel(x, 0), c.firstRow));
            EXPECT_TRUE(near(image->getPixel(x, 2), c.firstRow));
            EXPECT_TRUE(near(image->getPixel(x, 3), c.lastRow));
            EXPECT_TRUE(near(image->getPixel(x, 5), c.lastRow));
        }
    }
}

TEST_F(RenderTextureTest, VisitDrawsTheNodeWithItsOwnTransformOnly)
{
    RenderTexture* rt = RenderTexture::create(8, 8);
    ASSERT_TRUE(rt);
    // Far away and scaled inside its parent: only its own placement counts.
    engine::Node* parent = engine::Node::create();
    parent->setPosition(500, 700);
    parent->setScale(3);
    scene()->addChild(parent);
    Sprite* sprite = patch("red.png", 2, 1, 3, 2);
    parent->addChild(sprite);
    Sprite* hidden = patch("blue.png", 0, 0, 8, 8);
    hidden->setVisible(false);

    ASSERT_TRUE(rt->beginWithClear(0, 0, 0, 0));
    rt->visit(sprite);
    rt->visit(hidden);
    rt->end();
    RefPtr<engine::Image> image = rt->newImage(true);
    ASSERT_TRUE(image);
    // Columns 2..4, rows 1..2 counted from the bottom = rows 5..6 from the top.
    EXPECT_TRUE(near(image->getPixel(2, 6), kRed));
    EXPECT_TRUE(near(image->getPixel(4, 5), kRed));
    EXPECT_TRUE(near(image->getPixel(5, 5), kClear));
    EXPECT_TRUE(near(image->getPixel(2, 4), kClear));
    EXPECT_TRUE(near(image->getPixel(0, 0), kClear));

    // Outside begin/end nothing is drawn.
    logs.clear();
    rt->visit(patch("blue.png", 0, 0, 8, 8));
    EXPECT_TRUE(logs.contains("outside begin/end"));
    EXPECT_TRUE(near(RefPtr<engine::Image>(rt->newImage())->getPixel(0, 0), kClear));
}

TEST_F(RenderTextureTest, BeginKeepsWhatIsThereAndBeginWithClearWipesIt)
{
    RefPtr<RenderTexture> rt = upperRedLowerBlue();
    ASSERT_TRUE(rt);
    ASSERT_TRUE(rt->begin());
    rt->visit(patch("red.png", 0, 0, 1, 1));
    rt->end();
    RefPtr<engine::Image> kept = rt->newImage();
    EXPECT_TRUE(near(kept->getPixel(0, 5), kRed));  // the new patch
    EXPECT_TRUE(near(kept->getPixel(7, 5), kBlue)); // the old drawing

    rt->clear(0, 1, 0, 1);
    RefPtr<engine::Image> cleared = rt->newImage();
    EXPECT_TRUE(near(cleared->getPixel(0, 0), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(near(cleared->getPixel(7, 5), Color4B(0, 255, 0, 255)));

    // Begin twice, end without begin: refused with a log line.
    ASSERT_TRUE(rt->begin());
    EXPECT_FALSE(rt->begin());
    rt->end();
    logs.clear();
    rt->end();
    EXPECT_TRUE(logs.contains("end without begin"));
}

TEST_F(RenderTextureTest, SpriteShowsThePictureUprightCentredOnTheNode)
{
    RefPtr<RenderTexture> rt = upperRedLowerBlue();
    ASSERT_TRUE(rt);
    engine::Node* holder = engine::Node::create();
    holder->addChild(rt.get());
    rt->setPosition(10, 10);
    rt->setScale(2); // about the node's origin: 16 x 12 centred on (10, 10)
    RefPtr<engine::Image> shown = drawAlone(*holder, 20, 20);
    ASSERT_TRUE(shown);
    // Window rows from the top: y = 10 is row 10 of 20; red above, blue
    // below (rows next to the seam are blended by the scaling).
    EXPECT_TRUE(near(shown->getPixel(3, 5), kRed));
    EXPECT_TRUE(near(shown->getPixel(16, 8), kRed));
    EXPECT_TRUE(near(shown->getPixel(3, 11), kBlue));
    EXPECT_TRUE(near(shown->getPixel(16, 15), kBlue));
    EXPECT_TRUE(near(shown->getPixel(1, 10), kClear));  // left of x = 2
    EXPECT_TRUE(near(shown->getPixel(10, 17), kClear)); // below y = 4

    // Setting the content size leaves the picture where it was.
    rt->setContentSize(engine::Size(100, 3));
    RefPtr<engine::Image> again = drawAlone(*holder, 20, 20);
    EXPECT_TRUE(near(again->getPixel(3, 5), kRed));
    EXPECT_TRUE(near(again->getPixel(16, 15), kBlue));
}

// The pixels are read in the next frame; the file is encoded and written in
// the background, and the callback comes in the first update after it is
// complete.
TEST_F(RenderTextureTest, SaveToFileReadsTheNextFrameAndWritesThePngInTheBackground)
{
    RefPtr<RenderTexture> rt = upperRedLowerBlue();
    ASSERT_TRUE(rt);
    std::vector<std::string> saved;
    std::vector<bool> results;
    const std::string path = (content.path() / "shot.png").string();
    ASSERT_TRUE(rt->saveToFile(path, [&](const std::string& p, bool ok) {
        saved.push_back(p);
        results.push_back(ok);
    }));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(saved.empty());

    advanceFrames(1);
    EXPECT_TRUE(saved.empty()) << "the callback before the file could be complete";
    // What is drawn after the pixels were read is not in the file.
    RefPtr<engine::Image> expected = rt->newImage(true);
    rt->clear(0, 1, 0, 1);
    RenderTexture::waitForBackgroundWrites();
    advanceFrames(1);
    ASSERT_EQ(saved, std::vector<std::string>{path});
    EXPECT_TRUE(results.front());
    RefPtr<engine::Image> loaded = engine::Image::createWithImageFile(path);
    ASSERT_TRUE(loaded && expected);
    ASSERT_EQ(loaded->getWidth(), expected->getWidth());
    ASSERT_EQ(loaded->getHeight(), expected->getHeight());
    EXPECT_TRUE(std::equal(loaded->getData(), loaded->getData() + loaded->getDataLength(), expected->getData()));
    EXPECT_TRUE(near(loaded->getPixel(0, 0), kRed));

    advanceFrames(3);
    EXPECT_EQ(saved.size(), 1u); // once only
}

TEST_F(RenderTextureTest, SaveSurvivesTheNodeAndReportsAFailedWrite)
{
    RefPtr<RenderTexture> rt = upperRedLowerBlue();
    ASSERT_TRUE(rt);
    scene()->addChild(rt.get());
    int calls = 0;
    bool result = true;
    const std::string path = (content.path() / "no-such-folder" / "shot.png").string();
    ASSERT_TRUE(rt->saveToFile(path, [&](const std::string&, bool ok) {
        ++calls;
        result = ok;
    }));
    // Removed and cleaned up before the frame: the write still happens.
    rt->removeFromParentAndCleanup(true);
    advanceFrames(1);
    RenderTexture::waitForBackgroundWrites();
    advanceFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    EXPECT_TRUE(logs.contains("could not save"));

    EXPECT_FALSE(RenderTexture::create(4, 4)->saveToFile(""));
}

TEST_F(RenderTextureTest, RefusedWithoutARendererOrWithABadSize)
{
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    director().setRenderer(nullptr);
    logs.clear();
    EXPECT_EQ(RenderTexture::create(10, 10), nullptr);
    EXPECT_TRUE(logs.contains("no renderer"));
}

} // namespace
