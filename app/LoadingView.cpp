/*
 * Shows a fading-in background and title, blocks touches while it stands, and melts away on
 * request. Construction adds nothing; the content is built on first entry, and built_ keeps a
 * later entry from adding it again. KeloScreenManager::changeScene drives the rest from a sequence
 * run on the curtain itself, ending in onClear.
 */
#include "app/LoadingView.h"

#include "app/KeloScreenManager.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/grid/TileDissolve.h"
#include "engine/scene/Sprite.h"

LoadingView* LoadingView::create()
{
    return engine::createAutoreleased<LoadingView>();
}

void LoadingView::onEnter()
{
    engine::GridNode::onEnter();
    if (built_)
        return;
    built_ = true;

    auto* wall = engine::EventListenerTouchOneByOne::create();
    wall->setSwallowTouches(true);
    // Returning true claims the touch, which is what lets swallowing withhold it from listeners
    // behind the curtain.
    wall->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(wall, this);
    build();
}

void LoadingView::build()
{
    KeloScreenManager* screen = KeloScreenManager::getInstance();
    engine::Size win = engine::Director::getInstance().getWinSize();
    const engine::Vec2 centre{win.width * 0.5f, win.height * 0.5f};

    if (engine::Sprite* background = engine::Sprite::create(kBackgroundPicture)) {
        background->setAnchorPoint({0.5f, 0.5f});
        background->setPosition(centre);
        // Separate ratios stretch a 680 x 1024 picture over the whole window: 2 and 1.5 at 1360 x
        // 1536.
        background->setScaleX(screen->getScreenFullScaleX(680));
        background->setScaleY(screen->getScreenFullScaleY(1024));
        background->setOpacity(0);
        background->setName("logo_bj");
        addChild(background);
        background->runAction(engine::FadeTo::create(kFadeInSeconds, 255));
    }
    if (engine::Sprite* title = engine::Sprite::create(kTitlePicture)) {
        title->setAnchorPoint({0.5f, 0.5f});
        title->setPosition(centre);
        // One ratio for both axes keeps the title undistorted; the smaller one, 1.5 in that
        // window, keeps it inside.
        title->setScale(screen->getScreenSmallScale(680, 1024));
        title->setOpacity(0);
        title->setName("logo_cn");
        addChild(title);
        title->runAction(engine::FadeTo::create(kFadeInSeconds, 255));
    }
}

void LoadingView::onClear()
{
    if (engine::TileDissolve* dissolve = engine::TileDissolve::create(kDissolveSeconds, kDissolveTiles, kDissolveTiles))
        runAction(dissolve);
    // Runs beside the dissolve for the same time, so the curtain is still removed after 1.5 s when
    // no dissolve could be created.
    runAction(engine::Sequence::create(engine::DelayTime::create(kDissolveSeconds), engine::RemoveSelf::create()));
}
