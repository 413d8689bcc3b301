/*
 * Assembles the running scene in a set order: search paths, the scene itself, the dialog
 * factories, the six layers, the saved progress and finally the banner nodes. The layers are
 * shared instances that the rest of the game reaches through getInstance(), so this code only
 * attaches them. The banner nodes start hidden and carry names by which they can be found in the
 * scene.
 */
#include "app/KeloMain.h"

#include "app/KeloLocalManager.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloBgLayer.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloMainLayer.h"
#include "framework/KeloMiniGameLayer.h"
#include "framework/KeloUiLayer.h"
#include "host/KeloSDKManager.h"
#include "promotion/CaiNiXiHuanView.h"
#include "promotion/TuiChuView.h"
#include "steps/dessert/ShowView.h"

namespace {
void addLayer(engine::Scene* scene, engine::Node* layer)
{
    // A layer that failed to build is simply left out.
    if (layer)
        scene->addChild(layer);
}
} // namespace

void KeloMain::onRun()
{
    engine::FileUtils& files = engine::FileUtils::getInstance();
    for (const char* folder : {"common", "sound", "particle"})
        files.addSearchPath(folder);

    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);

    // A dialog is built when its factory is called, not here.
    KeloBgLayer::setExitDialogFactory([] { return static_cast<engine::Node*>(TuiChuView::create()); });
    ShowView::setRecommendPanelFactory([] { return static_cast<engine::Node*>(CaiNiXiHuanView::create()); });
    addLayer(scene, KeloBgLayer::getInstance());
    addLayer(scene, KeloMainLayer::getInstance());
    addLayer(scene, KeloButtonLayer::getInstance());
    addLayer(scene, KeloUiLayer::getInstance());
    addLayer(scene, KeloMiniGameLayer::getInstance());
    addLayer(scene, KeloEffectLayer::getInstance());

    KeloLocalManager::getInstance()->onReadLocal();

    const engine::Size win = engine::Director::getInstance().getWinSize();
    const float bannerHeight = KeloSDKManager::getBannerHeight();

    // A 10 x 10 black picture stretched to a window-wide strip of banner height.
    engine::Sprite* strip = engine::Sprite::create("hei.png");
    // A missing picture gives an empty sprite instead, so the calls below have a node to work on
    // and the named node exists either way.
    if (!strip)
        strip = engine::Sprite::create();
    strip->setAnchorPoint({0.5f, 0});
    strip->setPosition(win.width * 0.5f, 0);
    strip->setName("banner_bg");
    // The picture is 10 wide, so a tenth of the window width is the scale needed: 540 gives 54,
    // and 54 x 10 fills 540 again. The height works the same way.
    strip->setScaleX(win.width * 0.1f);
    strip->setScaleY(bannerHeight * 0.1f);
    scene->addChild(strip);
    strip->setVisible(false);

    engine::Sprite* marker = engine::Sprite::create("ads.png");
    if (!marker)
        marker = engine::Sprite::create();
    // Anchored at its top edge, so it hangs down from the upper border of the banner strip.
    marker->setAnchorPoint({0.5f, 1});
    marker->setPosition(win.width * 0.5f, bannerHeight);
    scene->addChild(marker);
    marker->setName("__ads");
    marker->setVisible(false);
}
