// The curtain decodes the next scene's pictures ahead: the list comes from
// the scene files that scene's view loads, and once the prefetch is drained
// the build finds every picture it loads from them without decoding one in
// the frame. A view that starts loading another file, or a file that names
// other pictures, shows here as decodes in the build.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_set>

#include "app/KeloData.h"
#include "app/KeloScreenManager.h"
#include "app/LoadingView.h"
#include "app/LogoView.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/SceneFileReader.h"
#include "framework/KeloUiLayer.h"
#include "interaction/StepEndView.h"
#include "promotion/CaiNiXiHuanView.h"
#include "steps/dessert/DessertDrawing.h"
#include "steps/dessert/DressUpView.h"
#include "steps/dessert/MakeDessertConfimView.h"
#include "steps/dessert/MakeDessertView.h"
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
    static void forEachSprite(engine::Node* node, const std::function<void(engine::Sprite*)>& visit)
    {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
            visit(sprite);
        for (engine::Node* child : node->getChildren())
            forEachSprite(child, visit);
    }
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
        KeloData::getInstance()->setNoodleKouWei(2); // the cooked noodles on the sauce scene's plate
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

// What a scene shows later, on a tap or a timer, is decoded on the workers
// once the scene is built: when the dialog, the panel, the cheer or the
// next cloth comes, nothing is decoded in that frame and what shows is the
// picture the prefetch made.
TEST_F(KeloScreenManagerPrefetchTest, WhatASceneShowsLaterIsDecodedAheadOnceItIsBuilt)
{
    struct LaterCase {
        CURRENTSCENE scene;
        const char* what;
        // One of the pictures that then show.
        const char* picture;
        // Run once the curtain has gone; the workers were drained at the
        // build. What it shows is in the node it returns.
        std::function<engine::Node*()> show;
    };
    auto dessert = [] { return dynamic_cast<MakeDessertView*>(mainLayer()->getUINode()); };
    const LaterCase cases[] = {
        {SCENE_MAKE_DOUGH, "the cheer", "stepend/qiqiu1.png",
         [] {
             mainLayer()->getUINode()->addChild(StepEndView::create());
             return mainLayer()->getUINode();
         }},
        {SCENE_MAKE_DESSERT, "the choices on the preview", "6/2/xiguan_8.png",
         [dessert] {
             KeloData* data = KeloData::getInstance();
             data->setDressBeiZi(MakeDessertView::kCupJuice);
             data->setDressGuoZhi(3);
             data->setDressShuiGuo(7);
             data->setDressXiGuan(8);
             for (auto add : {&MakeDessertView::addBeiZi, &MakeDessertView::addGuoZhi, &MakeDessertView::addShuiGuo,
                              &MakeDessertView::addXiGuan})
                 (dessert()->*add)(true, {100, 100});
             return mainLayer()->getUINode();
         }},
        {SCENE_MAKE_DESSERT, "the dessert presented", "6/2/guang.png",
         [this, dessert] {
             KeloData* data = KeloData::getInstance();
             data->setDressBeiZi(MakeDessertView::kCupIceCream);
             data->setDressBingJiLing(4);
             data->setDressShuiGuo(2);
             data->setDressXiGuan(5);
             uint64_t decodes = cache().getDecodeCount();
             dessert()->addXiGuan(false, {}); // the last choice: "sure" shows
             cache().finishPrefetch();        // the child looks for a moment
             EXPECT_EQ(cache().getDecodeCount(), decodes);
             tap(dessert()->content("confim/sure"));
             return mainLayer()->getUINode();
         }},
        {SCENE_DRESS_UP, "the next cloth and the one after", "7/1/zhuozi5.png",
         [this] {
             auto* table = dynamic_cast<DressUpView*>(mainLayer()->getUINode());
             tap(table->content("next"));
             cache().finishPrefetch();
             tap(table->content("next"));
             return table->content("zhuozi");
         }},
        {SCENE_SHOW, "the recommendation panel", "apps/zhanshi_di.png",
         [] {
             // It opened a moment after the build, from a timer.
             EXPECT_NE(KeloUiLayer::getInstance()->getChildByName(CaiNiXiHuanView::kName), nullptr);
             return static_cast<engine::Node*>(KeloUiLayer::getInstance());
         }},
    };
    for (const LaterCase& c : cases) {
        SCOPED_TRACE(std::string("scene ") + std::to_string(c.scene) + ": " + c.what);
        KeloData::getInstance()->setDressZhuoZi(3);
        screen()->changeScene(c.scene, true);
        cache().finishPrefetch();
        advance(0.9); // built
        ASSERT_NE(mainLayer()->getUINode(), nullptr);
        cache().finishPrefetch();
        const uint64_t decodes = cache().getDecodeCount();
        advance(2.0); // the curtain melts away, the timers run
        engine::Node* shown = c.show();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(cache().getDecodeCount(), decodes) << "decoded in the frame it showed";
        engine::Texture* expected = cache().getTextureForKey(c.picture);
        ASSERT_NE(expected, nullptr) << c.picture;
        int showing = 0;
        forEachSprite(shown, [&](engine::Sprite* sprite) { showing += sprite->getTexture() == expected; });
        EXPECT_GT(showing, 0) << c.picture << " is not on show";
        KeloUiLayer::getInstance()->removeAllChildren();
    }
}

// A dialog opened before the workers got to its pictures still shows every
// one of them, each decoded once: in the frame, or by the worker that had
// it already.
TEST_F(KeloScreenManagerPrefetchTest, ADialogOpenedBeforeItsPicturesArriveStillShowsThem)
{
    KeloData* data = KeloData::getInstance();
    screen()->changeScene(SCENE_MAKE_DESSERT, true);
    cache().finishPrefetch();
    advance(0.9);
    auto* dessert = dynamic_cast<MakeDessertView*>(mainLayer()->getUINode());
    ASSERT_NE(dessert, nullptr);
    data->setDressBeiZi(MakeDessertView::kCupIceCream);
    data->setDressBingJiLing(1);
    data->setDressShuiGuo(1);
    data->setDressXiGuan(1);
    dessert->addSure();
    const uint64_t before = cache().getDecodeCount() + cache().getPrefetchedCount();
    auto* confirm = MakeDessertConfimView::create();
    ASSERT_NE(confirm, nullptr);
    dessert->addSUINode(confirm, ADD_UI_SCALE);
    cache().finishPrefetch();
    std::unordered_set<engine::Texture*> shown;
    forEachSprite(confirm, [&](engine::Sprite* sprite) {
        if (sprite->getTexture() && !sprite->getTexture()->isRenderTarget())
            shown.insert(sprite->getTexture());
    });
    for (const std::string& picture : engine::SceneFileReader::listPictures(MakeDessertConfimView::kSceneFile))
        EXPECT_TRUE(shown.count(cache().getTextureForKey(picture))) << picture << " is not on show";
    for (const std::string& picture : DessertDrawing::getPictures())
        EXPECT_TRUE(shown.count(cache().getTextureForKey(picture))) << picture << " is not on show";
    // Each decoded once: the dialog's pictures, the dessert's, and the
    // previews the workers did meanwhile.
    const uint64_t decoded = cache().getDecodeCount() + cache().getPrefetchedCount() - before;
    EXPECT_LE(decoded, KeloScreenManager::getLaterPictures(SCENE_MAKE_DESSERT).size() +
                           DessertDrawing::getPictures().size());
    advance(2.0);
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
