/*
 * Shows one picture, then hands over to the home scene through KeloScreenManager::changeScene.
 */
#include "app/LogoView.h"

#include "app/KeloScreenManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

LogoView* LogoView::create()
{
    return engine::createAutoreleased<LogoView>();
}

bool LogoView::onRun()
{
    KeloScreenManager* screen = KeloScreenManager::getInstance();
    engine::Size win = engine::Director::getInstance().getWinSize();
    if (engine::Sprite* logo = engine::Sprite::create(kPicture)) {
        // The larger ratio leaves no uncovered edge for a 680 x 1024 picture, at the price of
        // cropping one direction.
        logo->setScale(screen->getScreenBigScale(680, 1024));
        logo->setPosition(win.width * 0.5f, win.height * 0.5f);
        logo->setAnchorPoint({0.5f, 0.5f});
        logo->setName("logo");
        addChild(logo);
    }
    // Outside the picture check, so home still follows when the sprite cannot be created.
    runAction(engine::Sequence::create(engine::DelayTime::create(kShowSeconds), engine::CallFunc::create([] {
        KeloScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    })));
    return true;
}
