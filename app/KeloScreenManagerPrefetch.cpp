// The pictures of the next scene, decoded while the loading curtain is up.
// The list is read from the very scene files the view will load, so it
// follows the content as the generator changes it; only which files a
// scene loads is written here, next to nothing else. A file missing from
// this table costs nothing but time: its pictures load in the frame that
// builds the scene, as they did before.
#include <initializer_list>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/KeloData.h"
#include "app/KeloScreenManager.h"
#include "app/LoadingView.h"
#include "app/LogoView.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/studio/SceneFileReader.h"
#include "framework/KeloBaseView.h"
#include "framework/KeloHeadManager.h"
#include "interaction/StepEndView.h"
#include "promotion/CaiNiXiHuanView.h"
#include "promotion/PromoViewKit.h"
#include "steps/dessert/ChoiceStrip.h"
#include "steps/dessert/DressUpList1View.h"
#include "steps/dessert/DressUpList2View.h"
#include "steps/dessert/DressUpView.h"
#include "steps/dessert/MakeDessertConfimView.h"
#include "steps/dessert/MakeDessertList1View.h"
#include "steps/dessert/MakeDessertList2View.h"
#include "steps/dessert/MakeDessertView.h"
#include "steps/dessert/SaveFaceView.h"
#include "steps/sauce/UseSauceView.h"

std::vector<std::string> KeloScreenManager::getSceneFiles(CURRENTSCENE scene)
{
    switch (scene) {
    case SCENE_HOME:
        // With the help, rating, policy and more-games buttons over it.
        return {"kaichang_bj.csb",
                "kaichang.csb",
                "kefu/kefu_shu_btn.csb",
                "rateus/rateus_shu.csb",
                "yinsizhengce/yinsizhengce_shuping.csb",
                "moregames/moregames.csb",
                "apps/add_more_anim_node.csb"};
    case SCENE_MAKE_DOUGH:
        return {"1_bj.csb",
                "1.csb",
                "1_mianfen_animate.csb",
                "1_suda_animate.csb",
                "1_jidan_animate.csb",
                "1_niunai_animate.csb",
                "1_shui_animate.csb",
                "1_jiaoban_animate.csb"};
    case SCENE_SELECT_NOODLE: return {"2_select_bj.csb", "2_select.csb"};
    case SCENE_MAKE_NOODLE: {
        int kind = KeloData::getInstance()->getSelectNoodle();
        if (kind == 5 || kind == 6)
            return {"2_56_bj.csb", "2_56.csb"};
        return {"2_bj.csb", "2.csb", "2_" + std::to_string(kind) + "_animate.csb"};
    }
    case SCENE_TAKE_MATERIAL: return {"3_bj.csb", "3.csb"};
    case SCENE_COOK_NOODLE:
        return {"4_bj.csb",
                "4.csb",
                "4_ui.csb",
                "4_ui2.csb",
                "4_shui_animate.csb",
                "4_mian_animate.csb",
                "4_shaozi_animate.csb",
                "4_you_animate.csb",
                "4_yan_animate.csb"};
    case SCENE_MAKE_SAUCE:
        return {"5_qie_bj.csb",
                "5_qie.csb",
                "5_shao_bj.csb",
                "5_shao.csb",
                "5_shao_ui.csb",
                "5_shao_you_animate.csb",
                "5_shao_yan_animate.csb",
                "5_shao_jiangyou_animate.csb",
                "5_shao_shaozi_animate.csb"};
    case SCENE_USE_SAUCE: {
        std::vector<std::string> files = {"6_bj.csb", "6.csb", "6_ui.csb", "6_tang_animate.csb"};
        // The seasoning chosen while cooking; none yet, no animation of it.
        if (int seasoning = KeloData::getInstance()->getNoodleTiaoLiao(); seasoning > 0)
            files.push_back("6_tiaoliao_animate" + std::to_string(seasoning) + ".csb");
        return files;
    }
    case SCENE_MAKE_DESSERT:
        return {"7_bj.csb", "7.csb", MakeDessertList1View::kSceneFile, MakeDessertList2View::kSceneFile};
    case SCENE_DRESS_UP: return {"8_bj.csb", "8.csb", DressUpList1View::kSceneFile, DressUpList2View::kSceneFile};
    case SCENE_SHOW: return {"9_bj.csb", "9.csb", "9_chan_animate.csb"};
    default: return {};
    }
}

namespace {

// The icons of a choice strip.
void addStripIcons(std::vector<std::string>& pictures, const std::string& prefix)
{
    for (int n = 1; n <= choicestrip::kIconCount; ++n)
        pictures.push_back(prefix + std::to_string(n) + ".png");
}

// The pictures of sparkles and trails, read from their files.
void addParticlePictures(std::vector<std::string>& pictures, std::initializer_list<const char*> files)
{
    for (const char* file : files)
        if (std::string picture = engine::ParticleSystem::getPictureFile(file); !picture.empty())
            pictures.push_back(std::move(picture));
}

// The sparkle that marks a choice on the dish, one of three at random.
void addChoiceSparkles(std::vector<std::string>& pictures)
{
    addParticlePictures(pictures, {"sanhua1.plist", "sanhua2.plist", "sanhua3.plist"});
}

void append(std::vector<std::string>& pictures, std::vector<std::string> more)
{
    for (std::string& picture : more)
        pictures.push_back(std::move(picture));
}

} // namespace

std::vector<std::string> KeloScreenManager::getLoosePictures(CURRENTSCENE scene)
{
    // The guide hands of every step, the sparkle of the button bar's Next
    // and the backdrop of every dialog. (The more-games button holds its
    // own icons, so the purge never drops them.)
    std::vector<std::string> pictures = KeloHeadManager::getPictures();
    addParticlePictures(pictures, {"xiaoxing.plist"});
    pictures.push_back(KeloBaseView::kGrayPicture);
    switch (scene) {
    case SCENE_LOGO: pictures.push_back(LogoView::kPicture); break;
    case SCENE_HOME:
        // Home's bubbles wait for their apps under a spinner.
        pictures.push_back(PromoViewKit::kSpinnerImage);
        break;
    case SCENE_USE_SAUCE:
        pictures.push_back(UseSauceView::getNoodlePicture());
        [[fallthrough]];
    case SCENE_MAKE_DOUGH:
    case SCENE_MAKE_NOODLE:
    case SCENE_COOK_NOODLE:
    case SCENE_MAKE_SAUCE:
        // The cheer at the end of the step: small, and the same balloons
        // in every one of these, so they are kept from scene to scene.
        append(pictures, StepEndView::getPictures());
        break;
    case SCENE_MAKE_DESSERT:
        // The dessert starts empty: only the strips show pictures, and
        // each choice flies to the cup on a trail.
        addStripIcons(pictures, MakeDessertList1View::kIconPrefix);
        addStripIcons(pictures, MakeDessertList2View::kIconPrefix);
        addParticlePictures(pictures, {"gensui.plist"});
        addChoiceSparkles(pictures);
        break;
    case SCENE_DRESS_UP:
        addStripIcons(pictures, DressUpList1View::kIconPrefix);
        addStripIcons(pictures, DressUpList2View::kIconPrefix);
        append(pictures, SaveFaceView::getPictures());
        addChoiceSparkles(pictures);
        break;
    case SCENE_SHOW:
        append(pictures, SaveFaceView::getPictures());
        // Crumbs at every bite, a shower of petals when the bowl is empty.
        addParticlePictures(pictures, {"canzha.plist", "sanhua1.plist"});
        break;
    default: break;
    }
    return pictures;
}

std::vector<std::string> KeloScreenManager::getLaterPictures(CURRENTSCENE scene)
{
    std::vector<std::string> pictures;
    switch (scene) {
    case SCENE_MAKE_DESSERT:
        // Every choice the preview can show, and the dialog that presents
        // the dessert; the dessert itself in it is asked for as the child
        // completes it.
        pictures = MakeDessertView::getPreviewPictures();
        append(pictures, engine::SceneFileReader::listPictures(MakeDessertConfimView::kSceneFile));
        break;
    case SCENE_DRESS_UP: pictures = DressUpView::getNextPictures(); break;
    case SCENE_SHOW:
        // The panel of recommended apps that opens while the girl eats.
        pictures = engine::SceneFileReader::listPictures(CaiNiXiHuanView::kSceneFile);
        pictures.push_back(PromoViewKit::kSpinnerImage);
        break;
    default: break;
    }
    return pictures;
}

void KeloScreenManager::prefetchLater(const std::vector<std::string>& pictures)
{
    engine::Renderer* renderer = engine::Director::getInstance().getRenderer();
    if (renderer && !pictures.empty())
        renderer->getTextureCache().prefetchLater(pictures);
}

void KeloScreenManager::prefetchScene(CURRENTSCENE scene)
{
    engine::Renderer* renderer = engine::Director::getInstance().getRenderer();
    if (!renderer)
        return;
    std::vector<std::string> pictures;
    // The logo always hands over to home behind the first curtain: the
    // curtain's own pictures come ahead while the logo shows.
    if (scene == SCENE_LOGO)
        pictures = {LoadingView::kBackgroundPicture, LoadingView::kTitlePicture};
    for (std::string& picture : getLoosePictures(scene))
        pictures.push_back(std::move(picture));
    std::unordered_set<std::string> seen(pictures.begin(), pictures.end());
    for (const std::string& file : getSceneFiles(scene))
        for (std::string& picture : engine::SceneFileReader::listPictures(file))
            if (seen.insert(picture).second)
                pictures.push_back(std::move(picture));
    // Also when empty: what the last request left is not needed any more.
    renderer->getTextureCache().prefetch(pictures);
}
