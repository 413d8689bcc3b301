#include "promotion/CaiNiXiHuanView.h"

#include "app/KeloReaderManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloMainLayer.h"
#include "framework/KeloSoundManager.h"
#include "host/KeloSDKManager.h"
#include "promotion/AppManager.h"
#include "promotion/AppView.h"
#include "promotion/PromoViewKit.h"

CaiNiXiHuanView* CaiNiXiHuanView::create()
{
    return engine::createAutoreleased<CaiNiXiHuanView>();
}

void CaiNiXiHuanView::game_pause(engine::Node* node)
{
    if (!node)
        return;
    node->pause();
    for (engine::Node* child : node->getChildren())
        game_pause(child);
}

void CaiNiXiHuanView::game_resume(engine::Node* node)
{
    if (!node)
        return;
    node->resume();
    for (engine::Node* child : node->getChildren())
        game_resume(child);
}

engine::Node* CaiNiXiHuanView::bgChild(const char* name) const
{
    engine::Node* ui = const_cast<CaiNiXiHuanView*>(this)->getUINode();
    engine::Node* bg = ui ? ui->getChildByName("bg") : nullptr;
    return bg ? bg->getChildByName(name) : nullptr;
}

engine::Node* CaiNiXiHuanView::getSlots() const
{
    return bgChild("kuang_root");
}

bool CaiNiXiHuanView::onRun()
{
    if (KeloMainLayer* main = KeloMainLayer::getInstance())
        game_pause(main->getUINode());
    addGrayLayer();
    engine::Node* ui =
        KeloReaderManager::getNodeFromStudio680_1024("apps/app_zhanshi_shu.csb", ALIGN_CENTER, SCALE_FIT);
    if (!ui)
        return false;
    setUINode(ui);
    addChild(ui);

    engine::Node* slots = getSlots();
    engine::Sprite* spinner = PromoViewKit::makeSpinner();
    spinner->setOpacity(PromoViewKit::kSpinnerOpacity);
    if (slots && !slots->getChildren().empty())
        PromoViewKit::placeLike(spinner, slots->getChildren().front(), ui);
    ui->addChild(spinner, 10);
    if (slots) {
        for (engine::Node* slot : slots->getChildren())
            slot->setVisible(false);
    }

    if (AppManager::getInstance()->getHuoBaoReceived()) {
        startFilling();
    } else {
        engine::Action* poll = engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create([this] { getHttp(); })));
        poll->setTag(kPollTag);
        runAction(poll);
    }

    const engine::Size win = engine::Director::getInstance().getWinSize();
    setPositionX(-win.width);
    runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, engine::Vec2(0, 0))));
    return true;
}

void CaiNiXiHuanView::startFilling()
{
    pool_ = PromoViewKit::makePool(static_cast<int>(AppManager::getInstance()->getHuoBaoApps().size()));
    addIcon();
}

void CaiNiXiHuanView::getHttp()
{
    if (!AppManager::getInstance()->getHuoBaoReceived())
        return;
    stopActionByTag(kPollTag);
    startFilling();
}

int CaiNiXiHuanView::getSuiJiShu()
{
    return PromoViewKit::drawFromPool(pool_, used_);
}

void CaiNiXiHuanView::addIcon()
{
    engine::Node* slots = getSlots();
    std::vector<APP_TYPE>& apps = AppManager::getInstance()->getHuoBaoApps();
    if (!slots)
        return;
    const int total = static_cast<int>(slots->getChildren().size());
    if (slotCount_ >= total || static_cast<int>(apps.size()) <= slotCount_)
        return;
    engine::Node* slot = slots->getChildren()[slotCount_];
    ++slotCount_;
    currentIndex_ = getSuiJiShu();
    if (currentIndex_ < 0)
        return;
    addIcon(slot, &apps[currentIndex_]);
}

void CaiNiXiHuanView::addIcon(engine::Node* slot, APP_TYPE* app)
{
    if (!slot || !app)
        return;
    slot->setVisible(true);
    slot->setColor(engine::Color3B::white());
    PromoViewKit::setLabel(slot->getChildByName("name"), app->app_name);
    slot->setName(app->app_name);
    engine::Node* ui = getUINode();
    engine::Node* spinner = ui ? ui->getChildByName(PromoViewKit::kSpinnerName) : nullptr;
    if (app->icon) {
        if (spinner)
            spinner->setVisible(false);
        PromoViewKit::addIconTo(slot, *app, 0);
        addIcon();
        return;
    }
    if (spinner) {
        spinner->setVisible(true);
        PromoViewKit::placeLike(spinner, slot, ui);
    }
    AppManager::getInstance()->addPngHttp3(currentIndex_);
    const int index = currentIndex_;
    engine::WeakPtr<engine::Node> weakSlot(slot);
    runAction(
        engine::Sequence::create(engine::DelayTime::create(0.01f), engine::CallFunc::create([this, weakSlot, index] {
                                     std::vector<APP_TYPE>& apps = AppManager::getInstance()->getHuoBaoApps();
                                     if (weakSlot && index < static_cast<int>(apps.size()))
                                         addIcon(weakSlot.get(), &apps[index]);
                                 })));
}

void CaiNiXiHuanView::onEnter()
{
    setName(kName);
    KeloSDKManager::hideBanner();
    KeloBaseView::onEnter();
}

void CaiNiXiHuanView::onExit()
{
    // The wall and the exit dialog live in the running scene, not beside
    // the panel; either still up keeps the banner away.
    bool overlay = false;
    for (engine::Node* place :
         {getParent(), static_cast<engine::Node*>(engine::Director::getInstance().getRunningScene())}) {
        if (place && (place->getChildByName("app_view") || place->getChildByName("tuichu_view")))
            overlay = true;
    }
    if (!overlay)
        KeloSDKManager::showBanner();
    KeloBaseView::onExit();
}

bool CaiNiXiHuanView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (!touchOpen_)
        return false;
    setClickNode(nullptr);
    const engine::Vec2 at = touch->getLocation();
    if (engine::Node* slots = getSlots()) {
        for (engine::Node* slot : slots->getChildren()) {
            if (getIsClickNode(slot, at)) {
                setClickNode(slot);
                return true;
            }
        }
    }
    for (const char* name : {"btn_more", "btn_close"}) {
        engine::Node* button = bgChild(name);
        if (getIsClickNode(button, at)) {
            setClickNode(button);
            break;
        }
    }
    return true;
}

void CaiNiXiHuanView::onTouchEnded(engine::Touch*, engine::Event*)
{
    engine::Node* click = getClickNode();
    if (!click)
        return;
    setClickNode(nullptr);
    if (click->getParent() && click->getParent()->getName() == "kuang_root") {
        for (const APP_TYPE& app : AppManager::getInstance()->getHuoBaoApps()) {
            if (app.app_name == click->getName()) {
                KeloSDKManager::onApp(app.app_link);
                return;
            }
        }
        return;
    }
    if (click->getName() == "btn_close") {
        KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
        touchOpen_ = false;
        const engine::Size win = engine::Director::getInstance().getWinSize();
        runAction(engine::Sequence::create({
            engine::EaseBackIn::create(engine::MoveTo::create(0.5f, engine::Vec2(win.width, 0))),
            engine::CallFunc::create([] {
                if (KeloMainLayer* main = KeloMainLayer::getInstance())
                    game_resume(main->getUINode());
            }),
            engine::RemoveSelf::create(),
        }));
    } else if (click->getName() == "btn_more") {
        KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
        if (engine::Scene* scene = engine::Director::getInstance().getRunningScene()) {
            if (AppView* wall = AppView::create())
                scene->addChild(wall);
        }
    }
}
