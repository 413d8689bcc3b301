// Decoding ahead: the prefetch delivers what a direct load would, a bad file
// costs one line and falls back to loading in the frame, a new request
// cancels the old one cleanly, and the pictures a request names stay
// through a purge. Every test drains the workers explicitly; none sleeps.
#include "engine/render/PicturePrefetch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "tests/support/RenderFixture.h"
#include "tests/support/TempFolder.h"

using engine::Color4B;
using engine::FileUtils;
using engine::Image;
using engine::PicturePrefetch;
using engine::RefPtr;
using engine::Texture;
using engine::TextureCache;

namespace {

// Pictures whose every pixel differs, so a swapped or half-copied picture
// shows; plus a broken file and an empty one.
class PicturePrefetchTest : public testsupport::RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        for (int i = 0; i < kPictures; ++i) {
            Image picture;
            ASSERT_TRUE(picture.initWithRawData(7 + i, 5, nullptr));
            for (int y = 0; y < picture.getHeight(); ++y)
                for (int x = 0; x < picture.getWidth(); ++x)
                    picture.setPixel(x, y, Color4B(uint8_t(x * 30 + i), uint8_t(y * 40), uint8_t(i * 20), 255));
            ASSERT_TRUE(picture.saveToPNG(folder.file(name(i))));
        }
        folder.write("broken.png", std::string{'\x89', 'P', 'N', 'G', 1, 2, 3});
        folder.write("empty.png", std::string{});
        FileUtils::getInstance().addSearchPath(folder.path().string());
    }
    void TearDown() override
    {
        RenderFixture::TearDown();
        FileUtils::destroyInstance();
    }
    static std::string name(int i) { return "p" + std::to_string(i) + ".png"; }
    static std::vector<std::string> names(int from, int to)
    {
        std::vector<std::string> out;
        for (int i = from; i < to; ++i)
            out.push_back(name(i));
        return out;
    }
    TextureCache& cache() { return renderer->getTextureCache(); }
    int linesAbout(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : logs.lines())
            count += line.find(text) != std::string::npos;
        return count;
    }
    // The texture's pixels against the file decoded straight.
    void expectSamePixels(Texture* texture, const std::string& file)
    {
        ASSERT_NE(texture, nullptr) << file;
        Image direct;
        ASSERT_TRUE(direct.initWithImageFile(file));
        RefPtr<Image> shown = texture->readToImage();
        ASSERT_TRUE(shown);
        ASSERT_EQ(shown->getWidth(), direct.getWidth()) << file;
        ASSERT_EQ(shown->getHeight(), direct.getHeight()) << file;
        for (int y = 0; y < direct.getHeight(); ++y)
            for (int x = 0; x < direct.getWidth(); ++x)
                ASSERT_EQ(shown->getPixel(x, y), direct.getPixel(x, y)) << file << " at " << x << "," << y;
    }

    static constexpr int kPictures = 12;
    testsupport::TempFolder folder{"pf-prefetch"};
};

TEST_F(PicturePrefetchTest, PrefetchedPicturesAreTheDirectLoadsWithoutADecodeInTheFrame)
{
    cache().prefetch(names(0, 4));
    EXPECT_EQ(cache().finishPrefetch(), 4u);
    EXPECT_EQ(cache().getPrefetchOutstanding(), 0u);
    EXPECT_EQ(cache().getPrefetchedCount(), 4u);
    for (int i = 0; i < 4; ++i) {
        Texture* texture = cache().getTextureForKey(name(i));
        EXPECT_EQ(cache().addImage(name(i)), texture) << "the build finds it";
        expectSamePixels(texture, name(i));
    }
    EXPECT_EQ(cache().getDecodeCount(), 0u) << "nothing was decoded on the loop thread";
}

// Whether the build (or a dialog opened early) comes before, during or
// after a worker's decode, the picture is decoded exactly once and is the
// right one: asked for with the scene or later, behind the scene's own.
TEST_F(PicturePrefetchTest, ABuildThatOvertakesThePrefetchGetsEachPictureOnce)
{
    for (bool later : {false, true}) {
        SCOPED_TRACE(later ? "asked for later" : "asked for with the scene");
        cache().removeAllTextures();
        const uint64_t before = cache().getDecodeCount() + cache().getPrefetchedCount();
        if (later) {
            cache().prefetch(names(0, 2));
            cache().prefetchLater(names(2, kPictures));
        } else {
            cache().prefetch(names(0, kPictures));
        }
        for (int i = kPictures - 1; i >= 0; --i)
            expectSamePixels(cache().addImage(name(i)), name(i));
        EXPECT_EQ(cache().finishPrefetch(), 0u) << "everything was claimed by the build";
        EXPECT_EQ(cache().getDecodeCount() + cache().getPrefetchedCount() - before, uint64_t(kPictures));
        EXPECT_EQ(cache().getTextureCount(), size_t(kPictures));
    }
}

// Pictures asked for later join the scene's request instead of replacing
// it: both arrive, a name in both is decoded once, one the cache has is
// held rather than decoded again. The next scene's request frees at once
// those nobody shows, keeps the one on show, drops those still on their
// way, and lets go of the scene's own pictures for the purge as before.
TEST_F(PicturePrefetchTest, PicturesAskedForLaterJoinTheRequestAndGoWithIt)
{
    ASSERT_NE(cache().addImage(name(0)), nullptr);
    EXPECT_EQ(cache().getDecodeCount(), 1u);
    cache().prefetch(names(1, 3));
    cache().prefetchLater({name(0), name(2), name(3), name(4), name(5)});
    EXPECT_EQ(cache().finishPrefetch(), 5u) << "1 to 5, each once; 0 was there";
    EXPECT_EQ(cache().getDecodeCount(), 1u);
    for (int i = 0; i < 6; ++i)
        expectSamePixels(cache().getTextureForKey(name(i)), name(i));
    EXPECT_EQ(cache().parkUnusedTextures(), 0u) << "the request holds all six";

    RefPtr<Texture> onShow = cache().getTextureForKey(name(4)); // as a sprite would
    cache().prefetch({name(6)});
    for (int i : {0, 3, 5})
        EXPECT_EQ(cache().getTextureForKey(name(i)), nullptr) << name(i) << " shown nowhere, yet kept";
    EXPECT_EQ(cache().getTextureForKey(name(4)), onShow.get()) << "the one on show stays";
    EXPECT_NE(cache().getTextureForKey(name(1)), nullptr) << "the scene's own picture waits for the purge";

    cache().prefetchLater(names(7, kPictures));
    cache().prefetch({name(1)}); // the scene changes again before they are done
    cache().finishPrefetch();
    for (int i = 6; i < kPictures; ++i)
        EXPECT_EQ(cache().getTextureForKey(name(i)), nullptr) << name(i) << " outlived its request";
    cache().parkUnusedTextures();
    EXPECT_NE(cache().getTextureForKey(name(1)), nullptr) << "named again, held through the purge";
    EXPECT_EQ(cache().getDecodeCount(), 1u);
}

TEST_F(PicturePrefetchTest, ABadFileIsOneLineAndTheBuildLoadsItInTheFrame)
{
    cache().prefetch({"none.png", "broken.png", "empty.png", name(0)});
    cache().finishPrefetch();
    EXPECT_EQ(linesAbout("none.png"), 1) << "missing: one line";
    EXPECT_EQ(linesAbout("broken.png"), 1) << "broken: the decoder's reason folded into one line";
    EXPECT_EQ(linesAbout("empty.png"), 1);
    EXPECT_TRUE(logs.contains("picture prefetch: none.png not found"));
    EXPECT_TRUE(logs.contains("it is loaded in the frame instead"));

    // The build tries again itself and fails the way a direct load does.
    EXPECT_EQ(cache().addImage("broken.png"), nullptr);
    EXPECT_EQ(cache().getDecodeCount(), 1u) << "the fallback decodes in the frame";
    EXPECT_TRUE(logs.contains("texture cache: cannot load broken.png"));
    expectSamePixels(cache().addImage(name(0)), name(0));
    EXPECT_EQ(cache().getDecodeCount(), 1u);
}

// A scene change while pictures are still decoding: the old request's
// pictures never reach the cache and nothing leaks (ASan and LSan watch).
TEST_F(PicturePrefetchTest, ANewRequestCancelsTheOldOneCleanly)
{
    cache().prefetch(names(0, 8));
    cache().prefetch(names(8, kPictures));
    cache().finishPrefetch();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(cache().getTextureForKey(name(i)), nullptr) << name(i);
    for (int i = 8; i < kPictures; ++i)
        expectSamePixels(cache().getTextureForKey(name(i)), name(i));
    EXPECT_EQ(cache().getPrefetchOutstanding(), 0u);

    cache().prefetch(names(0, kPictures));
    cache().cancelPrefetch();
    EXPECT_EQ(cache().finishPrefetch(), 0u);
    EXPECT_EQ(cache().getTextureCount(), size_t(kPictures - 8));
    // And one left running when the renderer goes (TearDown).
    cache().prefetch(names(0, 8));
}

// The purge between scenes leaves what the next scene's request named, even
// before it is built; the request after lets go. A parked picture that the
// next request names comes back instead of being decoded again.
TEST_F(PicturePrefetchTest, RequestedPicturesStayThroughAPurgeAndParkedOnesAreNotDecodedTwice)
{
    ASSERT_NE(cache().addImage(name(0)), nullptr);
    EXPECT_EQ(cache().parkUnusedTextures(), 1u);
    cache().prefetch({name(0), name(1)});
    EXPECT_EQ(cache().finishPrefetch(), 1u) << "only the one not parked is decoded";
    EXPECT_EQ(cache().getDecodeCount(), 1u);
    EXPECT_EQ(cache().getParkedCount(), 0u);

    EXPECT_EQ(cache().parkUnusedTextures(), 0u) << "the request holds both";
    EXPECT_NE(cache().getTextureForKey(name(0)), nullptr);
    EXPECT_NE(cache().getTextureForKey(name(1)), nullptr);

    cache().prefetch({name(1)});
    EXPECT_EQ(cache().parkUnusedTextures(), 1u) << "the next request let the first go";
    EXPECT_EQ(cache().getTextureForKey(name(0)), nullptr);
    EXPECT_NE(cache().getTextureForKey(name(1)), nullptr);
    EXPECT_EQ(cache().getDecodeCount(), 1u);
}

// The service on its own: uploads a frame are whole pictures up to the
// pixel budget, at least one; a claim of what was never asked for is left
// to the caller.
TEST(PicturePrefetchService, DecodedPicturesComeOutWithinThePixelBudget)
{
    testsupport::TempFolder folder{"pf-prefetch-budget"};
    std::vector<std::string> paths;
    for (int i = 0; i < 5; ++i) {
        Image picture;
        ASSERT_TRUE(picture.initWithRawData(10, 10, nullptr));
        paths.push_back(folder.file("q" + std::to_string(i) + ".png"));
        ASSERT_TRUE(picture.saveToPNG(paths.back()));
    }
    PicturePrefetch prefetch(2);
    EXPECT_EQ(prefetch.request(paths), 5u);
    prefetch.wait();
    EXPECT_EQ(prefetch.getOutstandingCount(), 5u);
    EXPECT_EQ(prefetch.takeDecoded(250).size(), 2u) << "two 100-pixel pictures fit 250";
    EXPECT_EQ(prefetch.takeDecoded(1).size(), 1u) << "at least one";
    RefPtr<Image> out;
    EXPECT_EQ(prefetch.claim(folder.file("other.png"), out), PicturePrefetch::Claim::NotPrefetched);
    EXPECT_EQ(prefetch.takeDecoded(1000).size(), 2u);
    EXPECT_TRUE(prefetch.takeDecoded(1000).empty());
    EXPECT_EQ(prefetch.getOutstandingCount(), 0u);
}

} // namespace
