#include "app/AppDelegate.h"

#include "app/KeloMain.h"
#include "app/KeloScreenManager.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/settings/Settings.h"
#include "engine/studio/SceneFileReader.h"
#include "framework/KeloMainLayer.h"
#include "host/KeloSDKManager.h"
#include "privacy/YinSiView.h"

void AppDelegate::initGLContextAttrs()
{
    engine::GLContextAttributes attributes;
    attributes.red = 8;
    attributes.green = 8;
    attributes.blue = 8;
    attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    attributes.multisamplingCount = 0;
    engine::Application::setGLContextAttributes(attributes);
}

bool AppDelegate::applicationDidFinishLaunching()
{
    engine::Director& director = engine::Director::getInstance();
    // A re-created activity keeps the view it already has.
    if (!director.getOpenGLView())
        director.setOpenGLView(engine::GLView::create(kViewName));
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60.0);

    const bool agreed = engine::Settings::getInstance().getBoolForKey(YinSiView::kAgreeKey, false);
    // A first run opens on the consent dialog: its pictures are decoded on
    // the workers while the rest of the game starts.
    if (!agreed)
        KeloScreenManager::prefetchLater(engine::SceneFileReader::listPictures(YinSiView::kSceneFile));

    // Launch keeps the composer for the life of the process.
    static KeloMain* composer = new KeloMain();
    composer->onRun();

    if (agreed) {
        KeloSDKManager::showSplash();
        KeloScreenManager::getInstance()->changeScene(SCENE_LOGO, false);
    } else if (KeloMainLayer* main = KeloMainLayer::getInstance()) {
        main->addUINode(YinSiView::create());
        // The logo follows the consent: its picture is decoded while the
        // dialog is read.
        KeloScreenManager::prefetchScene(SCENE_LOGO);
    }
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    engine::Director::getInstance().stopAnimation();
}

void AppDelegate::applicationWillEnterForeground()
{
    engine::Director::getInstance().startAnimation();
}
