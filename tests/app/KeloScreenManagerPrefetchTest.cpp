// The curtain decodes the next scene's pictures ahead: the list comes from
// the scene files that scene's view loads, and once the prefetch is drained
// the build finds every picture it loads from them without decoding one in
// the frame. A view that starts loading another file, or a file that names
// other pictures, shows here as decodes in the build.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "app/KeloData.h"
#include "app/KeloScreenManager.h"
#include "app/LoadingView.h"
#include "app/LogoView.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/studio/SceneFileReader.h"
#include "tests/app/FlowTestSupport.h"

namespace {

class KeloScreenManagerPrefetchTest : public flowtest::FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        launch(true);
        ASSERT_TRUE(attachRenderer());
    }
    engine::TextureCache& cache() { return director().getRenderer()->getTextureCache(); }
};

struct PrefetchCase {
    CURRENTSCENE scene;
    int noodle; // the kind chosen before, which picks the make-noodle view
};

TEST_F(KeloScreenManagerPrefetchTest, TheBuildBehindTheCurtainDecodesNothingItsSceneFilesName)
{
    const PrefetchCase cases[] = {
        {SCENE_HOME, 1},        {SCENE_MAKE_DOUGH, 1},  {SCENE_SELECT_NOODLE, 1},
        {SCENE_MAKE_NOODLE, 2}, {SCENE_MAKE_NOODLE, 5}, {SCENE_TAKE_MATERIAL, 1},
        {SCENE_COOK_NOODLE, 1}, {SCENE_MAKE_SAUCE, 1},  {SCENE_USE_SAUCE, 1},
        {SCENE_MAKE_DESSERT, 1}, {SCENE_DRESS_UP, 3},   {SCENE_SHOW, 6},
    };
    for (const PrefetchCase& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + ", noodle " + std::to_string(c.noodle));
        KeloData::getInstance()->setSelectNoodle(c.noodle);
        KeloData::getInstance()->setNoodleTiaoLiao(2);
        std::unordered_set<std::string> named;
        for (const std::string& file : KeloScreenManager::getSceneFiles(c.scene)) {
            std::vector<std::string> pictures = engine::SceneFileReader::listPictures(file);
            EXPECT_FALSE(pictures.empty()) << file << " names no picture";
            named.insert(pictures.begin(), pictures.end());
        }
        ASSERT_FALSE(named.empty());

        screen()->changeScene(c.scene, true);
        cache().finishPrefetch();
        const uint64_t decodes = cache().getDecodeCount();
        advance(0.9); // cleared, purged, built
        ASSERT_NE(mainLayer()->getUINode(), nullptr);
        EXPECT_EQ(cache().getDecodeCount(), decodes) << "the build decoded pictures in the frame";
        for (const std::string& picture : named)
            EXPECT_NE(cache().getTextureForKey(picture), nullptr) << picture << " went in the purge";
        advance(2.0); // the curtain melts away
    }
}

// A change of mind while the curtain is up: the second scene's pictures are
// the ones decoded, and the first's request is let go.
TEST_F(KeloScreenManagerPrefetchTest, AnotherSceneChangeReplacesTheRequest)
{
    screen()->changeScene(SCENE_MAKE_DOUGH, true);
    advanceFrames(2);
    screen()->changeScene(SCENE_TAKE_MATERIAL, true);
    cache().finishPrefetch();
    EXPECT_EQ(cache().getPrefetchOutstanding(), 0u);
    advance(0.9);
    for (const std::string& picture : engine::SceneFileReader::listPictures("3.csb"))
        EXPECT_NE(cache().getTextureForKey(picture), nullptr) << picture;
    advance(2.0);
}

// The logo hands over to home behind the first curtain: the curtain's own
// pictures are decoded ahead while the logo shows.
TEST_F(KeloScreenManagerPrefetchTest, TheFirstCurtainFindsItsPicturesDecodedWhileTheLogoShows)
{
    cache().removeAllTextures();
    screen()->changeScene(SCENE_LOGO, false);
    cache().finishPrefetch();
    const uint64_t decodes = cache().getDecodeCount();
    screen()->changeScene(SCENE_HOME, true);
    ASSERT_NE(childOf<LoadingView>(effectLayer()), nullptr);
    EXPECT_EQ(cache().getDecodeCount(), decodes) << "the curtain decoded its pictures in the frame";
    advance(3.0);
}

// A first run shows the consent dialog before the logo: the logo's picture
// and the curtain's are decoded while the child reads it, and the logo,
// built in the frame of the agreement, decodes none.
class FirstRunPrefetchTest : public flowtest::FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        ASSERT_TRUE(attachRenderer());
        launch(false);
    }
};

TEST_F(FirstRunPrefetchTest, TheLogoFindsItsPictureDecodedWhileTheConsentShows)
{
    engine::TextureCache& cache = director().getRenderer()->getTextureCache();
    cache.finishPrefetch();
    const uint64_t decodes = cache.getDecodeCount();
    screen()->changeScene(SCENE_LOGO, false);
    ASSERT_NE(mainLayer()->getUINode(), nullptr);
    EXPECT_EQ(cache.getDecodeCount(), decodes) << "the logo decoded its picture in the frame";
    EXPECT_NE(cache.getTextureForKey(LogoView::kPicture), nullptr);
}

} // namespace
