/*
 * Checks how the texture cache loads, shares, parks and releases textures, using small PNG files
 * written to a temporary folder for each test. Names are found through the search path, and a file
 * asked for by name or by full path gives the same texture. The cache holds one reference to each
 * listed texture, and the count of references decides what a purge or a parking may take. Tests
 * that keep a RefPtr stand for a user of the texture, and those with a raw pointer for none.
 */
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "tests/support/RenderFixture.h"
#include "tests/support/TempFolder.h"

using engine::Color4B;
using engine::FileUtils;
using engine::Image;
using engine::RefPtr;
using engine::Texture;
using engine::TextureCache;

namespace {

// A folder on the search path with two good pictures and one broken file.
class TextureCacheTest : public testsupport::RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        Image picture;
        ASSERT_TRUE(picture.initWithRawData(3, 2, nullptr));
        picture.setPixel(0, 0, Color4B(10, 20, 30, 255));
        ASSERT_TRUE(picture.saveToPNG(folder.file("a.png")));
        // Only the corner pixel differs, which is enough to tell the two files apart by content.
        picture.setPixel(0, 0, Color4B(40, 50, 60, 255));
        ASSERT_TRUE(picture.saveToPNG(folder.file("b.png")));
        // Starts like a PNG but has no picture in it, so the file is found and then fails to
        // decode, unlike a missing one.
        folder.write("broken.png", std::string{'\x89', 'P', 'N', 'G', 1, 2, 3});
        FileUtils::getInstance().addSearchPath(folder.path().string());
    }
    void TearDown() override
    {
        // The renderer and its cache go first, while FileUtils still exists. Destroying the
        // FileUtils instance then drops the search path, so the next test does not look in this
        // folder.
        RenderFixture::TearDown();
        FileUtils::destroyInstance();
    }
    TextureCache& cache() { return renderer->getTextureCache(); }

    testsupport::TempFolder folder{"pf-texture-cache"};
};

TEST_F(TextureCacheTest, AFileIsLoadedOnceAndFoundByNameOrPath)
{
    Texture* a = cache().addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPixelsWide(), 3);
    EXPECT_EQ(a->getPixelsHigh(), 2);
    RefPtr<Image> pixels = a->readToImage();
    EXPECT_EQ(pixels->getPixel(0, 0), Color4B(10, 20, 30, 255));

    EXPECT_EQ(cache().addImage("a.png"), a);
    EXPECT_EQ(cache().addImage(folder.file("a.png")), a) << "the full path is the same file";
    EXPECT_EQ(cache().getTextureForKey("a.png"), a);
    EXPECT_EQ(cache().getTextureForKey(folder.file("a.png")), a);
    EXPECT_EQ(cache().getTextureCount(), 1u);

    Texture* b = cache().addImage("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(cache().getTextureCount(), 2u);
}

TEST_F(TextureCacheTest, MissingAndBrokenFilesGiveNullAndALogLine)
{
    EXPECT_EQ(cache().addImage("none.png"), nullptr);
    EXPECT_TRUE(logs.contains("texture cache: none.png not found"));
    EXPECT_EQ(cache().addImage("broken.png"), nullptr);
    EXPECT_TRUE(logs.contains("texture cache: cannot load broken.png"));
    EXPECT_EQ(cache().getTextureForKey("none.png"), nullptr);
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, ImagesInMemoryAreCachedUnderTheirKey)
{
    Image icon;
    ASSERT_TRUE(icon.initWithRawData(2, 2, nullptr));
    Texture* first = cache().addImage(icon, "http://127.0.0.1/icon1.png");
    ASSERT_NE(first, nullptr);
    Image other;
    ASSERT_TRUE(other.initWithRawData(5, 5, nullptr));
    // The 5 x 5 image is ignored because its key is taken, so the width stays 2.
    EXPECT_EQ(cache().addImage(other, "http://127.0.0.1/icon1.png"), first) << "a used key keeps its texture";
    EXPECT_EQ(first->getPixelsWide(), 2);
    EXPECT_EQ(cache().getTextureForKey("http://127.0.0.1/icon1.png"), first);

    // An empty key and an empty image are both refused and leave nothing in the cache, so the
    // count stays at one.
    EXPECT_EQ(cache().addImage(icon, ""), nullptr);
    Image empty;
    EXPECT_EQ(cache().addImage(empty, "empty"), nullptr);
    EXPECT_EQ(cache().getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, PurgeDropsOnlyWhatNobodyElseHolds)
{
    // The RefPtr adds a second reference to the cache's own, while the raw pointer on the next
    // line adds none, so a purge may take only b.png.
    RefPtr<Texture> held = cache().addImage("a.png");
    Texture* loose = cache().addImage("b.png");
    ASSERT_TRUE(held);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(held->getReferenceCount(), 2u);
    EXPECT_EQ(loose->getReferenceCount(), 1u) << "the cache holds one reference";

    EXPECT_EQ(cache().removeUnusedTextures(), 1u);
    EXPECT_EQ(cache().getTextureForKey("a.png"), held.get());
    EXPECT_EQ(cache().getTextureForKey("b.png"), nullptr);

    // Removal by texture and by key; the holder keeps a working texture.
    EXPECT_TRUE(cache().removeTexture(held.get()));
    EXPECT_FALSE(cache().removeTexture(held.get()));
    EXPECT_EQ(held->getReferenceCount(), 1u);
    EXPECT_NE(held->getSDLTexture(), nullptr);
    ASSERT_NE(cache().addImage("b.png"), nullptr);
    EXPECT_TRUE(cache().removeTextureForKey("b.png"));
    EXPECT_FALSE(cache().removeTextureForKey("b.png"));

    // The earlier a.png was taken out of the cache although it is still held, so this call lists a
    // new entry for it.
    cache().addImage("a.png");
    cache().addImage("b.png");
    cache().removeAllTextures();
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

// Parked textures are out of the cache's list but come back without a
// second decode until they are dropped; held ones are never parked.
TEST_F(TextureCacheTest, ParkedTexturesComeBackWithoutDecodingUntilDropped)
{
    RefPtr<Texture> held = cache().addImage("a.png");
    Texture* shared = cache().addImage("b.png");
    ASSERT_TRUE(held);
    ASSERT_NE(shared, nullptr);
    // Two files loaded, two decodes. Later checks compare against this number to see whether a
    // file was decoded again.
    const uint64_t decodes = cache().getDecodeCount();
    EXPECT_EQ(decodes, 2u);

    EXPECT_EQ(cache().parkUnusedTextures(), 1u);
    EXPECT_EQ(cache().getParkedCount(), 1u);
    EXPECT_EQ(cache().getTextureForKey("b.png"), nullptr) << "parked is not listed";
    EXPECT_EQ(cache().getTextureForKey("a.png"), held.get());

    // The same pointer and an unchanged decode count show that the parked texture itself came
    // back, not a new copy of it.
    EXPECT_EQ(cache().addImage("b.png"), shared) << "the next scene takes it back";
    EXPECT_EQ(cache().getDecodeCount(), decodes);
    EXPECT_EQ(cache().getParkedCount(), 0u);

    EXPECT_EQ(cache().parkUnusedTextures(), 1u);
    EXPECT_EQ(cache().dropParkedTextures(), 1u);
    // The old pointer is dangling once the parked texture is dropped, so the decode count, not the
    // address, shows the reload.
    ASSERT_NE(cache().addImage("b.png"), nullptr);
    EXPECT_EQ(cache().getDecodeCount(), decodes + 1) << "once dropped, it is decoded again";
}

} // namespace
