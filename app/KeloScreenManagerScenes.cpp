// The scene-change half of KeloScreenManager: which scene is current, how
// the old one is cleared away and the new one built, at once or behind the
// loading curtain. The scale operations live in KeloScreenManager.cpp.
#include "app/KeloScreenManager.h"

#include "app/HomeView.h"
#include "app/KeloData.h"
#include "app/LoadingView.h"
#include "app/LogoView.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "extras/PingFenManager.h"
#include "framework/KeloBgLayer.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloHeadManager.h"
#include "framework/KeloMainLayer.h"
#include "framework/KeloSoundManager.h"
#include "framework/KeloUiLayer.h"
#include "host/KeloSDKManager.h"
#include "privacy/YinSiZhengCeManager.h"
#include "steps/dessert/DressUpView.h"
#include "steps/dessert/MakeDessertView.h"
#include "steps/dessert/ShowView.h"
#include "steps/noodle/CookNoodleView.h"
#include "steps/noodle/Make56NoodleView.h"
#include "steps/noodle/MakeDoughView.h"
#include "steps/noodle/MakeNoodleView.h"
#include "steps/noodle/SelectNoodleView.h"
#include "steps/noodle/TakeMaterialView.h"
#include "steps/sauce/MakeSauceView.h"
#include "steps/sauce/UseSauceView.h"

namespace {
// The curtain sits above everything else in the effect layer.
constexpr int kCurtainZOrder = 200;
// Steps of the curtain, measured from the call.
constexpr float kClearAfter = 0.3f;   // old view goes
constexpr float kPurgeAfter = 0.3f;   // caches freed at 0.6 s
constexpr float kBuildAfter = 0.3f;   // new view at 0.9 s
constexpr float kDissolveAfter = 0.2f; // curtain melts from 1.1 s
// Halfway there the dissolve's picture is made: after the build and its
// read-backs have let go of their memory, before the melting frame.
constexpr float kPrepareDissolveAfter = 0.1f;

void clearChildren(engine::Node* layer)
{
    if (layer)
        layer->removeAllChildren();
}
} // namespace

void KeloScreenManager::changeScene(CURRENTSCENE scene, bool withLoading)
{
    KeloSDKManager::hideBanner();
    // Leaving the dress-up scene, by any route, photographs the dish first.
    if (currentScene == SCENE_DRESS_UP) {
        KeloMainLayer* main = KeloMainLayer::getInstance();
        if (auto* table = dynamic_cast<DressUpView*>(main ? main->getUINode() : nullptr))
            table->onSaveFace();
    }
    currentScene = scene;
    if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
        bar->setNextVisible(false);
    clearChildren(KeloEffectLayer::getInstance());

    prefetchScene(scene);
    LoadingView* curtain = withLoading ? LoadingView::create() : nullptr;
    if (withLoading && !curtain)
        engine::log("scene change: no loading curtain, changing to scene %d at once", static_cast<int>(scene));
    if (!curtain) {
        clearChildren(KeloMainLayer::getInstance());
        clearChildren(KeloBgLayer::getInstance());
        loadingCallBack();
        return;
    }

    if (KeloEffectLayer* effects = KeloEffectLayer::getInstance())
        effects->addChild(curtain, kCurtainZOrder);
    curtain->runAction(engine::Sequence::create({
        engine::DelayTime::create(kClearAfter),
        engine::CallFunc::create([] {
            clearChildren(KeloMainLayer::getInstance());
            clearChildren(KeloBgLayer::getInstance());
            clearChildren(KeloUiLayer::getInstance());
            KeloSoundManager::getInstance()->onStopAllEffect();
            KeloHeadManager::getInstance()->removeClickHead();
            KeloHeadManager::getInstance()->removeMoveHead(MOVEHEAD_REMOVE);
        }),
        engine::DelayTime::create(kPurgeAfter),
        engine::CallFunc::create([] { engine::Director::getInstance().purgeCachedData(); }),
        engine::DelayTime::create(kBuildAfter),
        engine::CallFunc::create([] { KeloScreenManager::getInstance()->loadingCallBack(); }),
        engine::DelayTime::create(kPrepareDissolveAfter),
        engine::CallFunc::create([curtain] { curtain->prepareTarget(); }),
        engine::DelayTime::create(kDissolveAfter - kPrepareDissolveAfter),
        engine::CallFunc::create([curtain] { curtain->onClear(); }),
    }));
}

void KeloScreenManager::loadingCallBack()
{
    engine::Director::getInstance().noteSceneBuilt();
    if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
        bar->changeScene();

    engine::Node* view = nullptr;
    switch (currentScene) {
    case SCENE_LOGO:
        KeloSDKManager::onAllInit();
        view = LogoView::create();
        break;
    case SCENE_HOME: {
        KeloData* data = KeloData::getInstance();
        if (!data->getFirstHome()) {
            // The first arrival in this process starts the music and
            // fetches the policy text ahead of need.
            KeloSoundManager::getInstance()->onPlayBgSound("sound/bg.mp3");
            YinSiZhengCeManager::getInstance()->addYinSiHttp();
            data->setFirstHome(true);
        }
        if (KeloEffectLayer* effects = KeloEffectLayer::getInstance())
            effects->addScreenStar();
        view = HomeView::create();
        break;
    }
    case SCENE_SELECT_NOODLE:
        PingFenManager::getInstance()->check_add_pingfen();
        KeloSDKManager::showBanner();
        view = SelectNoodleView::create();
        break;
    case SCENE_MAKE_DOUGH:
        KeloSDKManager::showBanner();
        KeloSDKManager::showInterstial();
        view = MakeDoughView::create();
        break;
    case SCENE_MAKE_NOODLE: {
        KeloSDKManager::showBanner();
        KeloSDKManager::showInterstial();
        // Kinds 5 and 6 are shaped by hand in moulds, the others pressed
        // in the machine.
        int kind = KeloData::getInstance()->getSelectNoodle();
        if (kind == 5 || kind == 6)
            view = Make56NoodleView::create();
        else
            view = MakeNoodleView::create();
        break;
    }
    case SCENE_SHOW:
        KeloSDKManager::showBanner();
        view = ShowView::create();
        break;
    case SCENE_TAKE_MATERIAL:
        KeloSDKManager::showBanner();
        KeloSDKManager::showInterstial();
        view = TakeMaterialView::create();
        break;
    case SCENE_COOK_NOODLE:
        KeloSDKManager::showBanner();
        KeloSDKManager::showInterstial();
        view = CookNoodleView::create();
        break;
    case SCENE_MAKE_SAUCE:
        KeloSDKManager::showBanner();
        KeloSDKManager::showInterstial();
        view = MakeSauceView::create();
        break;
    case SCENE_USE_SAUCE:
        KeloSDKManager::showBanner();
        KeloSDKManager::showInterstial();
        view = UseSauceView::create();
        break;
    case SCENE_MAKE_DESSERT:
        KeloSDKManager::showBanner();
        KeloSDKManager::showInterstial();
        view = MakeDessertView::create();
        break;
    case SCENE_DRESS_UP:
        KeloSDKManager::showBanner();
        KeloSDKManager::showInterstial();
        view = DressUpView::create();
        break;
    default:
        // None, the map, the trophy room and unknown values build nothing.
        return;
    }
    // A scene whose view is not written yet stays empty under the button
    // bar (addUINode ignores null).
    if (KeloMainLayer* main = KeloMainLayer::getInstance())
        main->addUINode(view);
    // The last scene's pictures have gone by now: what this one shows later
    // can be decoded beside the ones it shows.
    prefetchLater(getLaterPictures(currentScene));
}
