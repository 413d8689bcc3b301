#include "promotion/TuiChuView.h"

#include "app/KeloReaderManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloSoundManager.h"
#include "host/KeloSDKManager.h"
#include "promotion/AppManager.h"
#include "promotion/AppView.h"
#include "promotion/PromoViewKit.h"

TuiChuView* TuiChuView::create()
{
    return engine::createAutoreleased<TuiChuView>();
}

engine::Node* TuiChuView::getSlots() const
{
    engine::Node* ui = const_cast<TuiChuView*>(this)->getUINode();
    return ui ? ui->getChildByName("gengduo") : nullptr;
}

bool TuiChuView::onRun()
{
    addGrayLayer();
    engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("apps/tuichu_shu.csb", ALIGN_CENTER, SCALE_FIT);
    if (!ui)
        return false;
    setUINode(ui);
    addChild(ui);

    engine::Node* slots = getSlots();
    engine::Node* loading = engine::Node::create();
    loading->setName("loading_node");
    if (slots) {
        loading->setPosition(slots->getPosition());
        loading->setScale(slots->getScaleX());
    }
    ui->addChild(loading);
    if (slots) {
        for (engine::Node* slot : slots->getChildren()) {
            slot->setVisible(false);
            engine::Sprite* spinner = PromoViewKit::makeSpinner();
            spinner->setTag(slot->getTag());
            spinner->setPosition(slot->getPosition());
            loading->addChild(spinner);
        }
    }

    if (AppManager::getInstance()->getTuiChuReceived()) {
        engine::log("http tuichu_app name : !!!KeloData::getInstance()->getISAPPQUEST");
        startFilling();
    } else {
        engine::log("http tuichu_app name : KeloData::getInstance()->getISAPPQUEST");
        engine::Action* poll = engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create([this] { getHttp(); })));
        poll->setTag(kPollTag);
        runAction(poll);
    }

    const engine::Size win = engine::Director::getInstance().getWinSize();
    setPosition(-win.width, 0);
    runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, engine::Vec2(0, 0))));
    return true;
}

void TuiChuView::startFilling()
{
    pool_ = PromoViewKit::makePool(static_cast<int>(AppManager::getInstance()->getTuiChuApps().size()));
    addIcon();
}

void TuiChuView::getHttp()
{
    if (!AppManager::getInstance()->getTuiChuReceived())
        return;
    engine::log("http tuichu_app name AppManager::getInstance()->getIsTuiChu()");
    stopActionByTag(kPollTag);
    startFilling();
}

int TuiChuView::getSuiJiShu()
{
    return PromoViewKit::drawFromPool(pool_, used_);
}

void TuiChuView::addIcon()
{
    engine::Node* slots = getSlots();
    if (!slots)
        return;
    std::vector<APP_TYPE>& apps = AppManager::getInstance()->getTuiChuApps();
    const int slotTotal = static_cast<int>(slots->getChildren().size());
    if (slotCount_ >= slotTotal || static_cast<int>(apps.size()) <= slotCount_)
        return;
    ++slotCount_;
    engine::Node* slot = slots->getChildren()[slotCount_ - 1];
    currentIndex_ = getSuiJiShu();
    if (currentIndex_ < 0)
        return;
    addIcon(slot, &apps[currentIndex_]);
}

void TuiChuView::addIcon(engine::Node* slot, APP_TYPE* app)
{
    if (!slot || !app)
        return;
    if (app->icon) {
        slot->setVisible(true);
        slot->setColor(engine::Color3B::white());
        PromoViewKit::setLabel(slot->getChildByName("name"), app->app_name);
        slot->setName(app->app_name);
        PromoViewKit::addIconTo(slot, *app, 0);
        if (engine::Node* ui = getUINode()) {
            if (engine::Node* loading = ui->getChildByName("loading_node")) {
                if (engine::Node* spinner = loading->getChildByTag(slot->getTag()))
                    spinner->removeFromParent();
            }
        }
        if (slotCount_ < kMaxApps)
            addIcon();
        return;
    }
    AppManager::getInstance()->addPngHttp2(currentIndex_);
    // The vector may grow no more once received, so the record stays put;
    // still, look it up again by index when the wait is over.
    const int index = currentIndex_;
    engine::WeakPtr<engine::Node> weakSlot(slot);
    runAction(
        engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create([this, weakSlot, index] {
                                     std::vector<APP_TYPE>& apps = AppManager::getInstance()->getTuiChuApps();
                                     if (weakSlot && index >= 0 && index < static_cast<int>(apps.size()))
                                         addIcon(weakSlot.get(), &apps[index]);
                                 })));
}

void TuiChuView::onEnter()
{
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    if (listener_ && listener_->isRegistered())
        events.removeEventListener(listener_.get());
    listener_ = makeTouchListener();
    events.addEventListenerWithFixedPriority(listener_.get(), kTouchPriority);
    setName(kName);
    KeloSDKManager::hideBanner();
    engine::Node::onEnter();
}

void TuiChuView::onExit()
{
    setName("removed_tuichu_view");
    if (PromoViewKit::mayShowBanner(getParent()))
        KeloSDKManager::showBanner();
    if (listener_ && listener_->isRegistered()) {
        if (engine::Director* director = engine::Director::existingInstance())
            director->getEventDispatcher().removeEventListener(listener_.get());
    }
    listener_.reset();
    engine::Node::onExit();
}

bool TuiChuView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (!touchOpen_)
        return false;
    setClickNode(nullptr);
    const engine::Vec2 at = touch->getLocation();
    if (engine::Node* slots = getSlots()) {
        for (engine::Node* slot : slots->getChildren()) {
            if (getIsClickNode(slot, at) || getIsClickNode(slot->getChildByName("wan"), at)) {
                setClickNode(slot);
                return true;
            }
        }
    }
    if (engine::Node* ui = getUINode()) {
        for (const char* name : {"close", "tuichu", "more_apps"}) {
            engine::Node* button = ui->getChildByName(name);
            if (getIsClickNode(button, at)) {
                setClickNode(button);
                break;
            }
        }
    }
    return true;
}

void TuiChuView::onTouchEnded(engine::Touch*, engine::Event*)
{
    engine::Node* click = getClickNode();
    if (!click)
        return;
    if (click->getParent() && click->getParent()->getName() == "gengduo") {
        for (const APP_TYPE& app : AppManager::getInstance()->getTuiChuApps()) {
            if (app.app_name == click->getName()) {
                KeloSDKManager::onApp(app.app_link);
                break;
            }
        }
        return;
    }
    const std::string& name = click->getName();
    if (name == "close") {
        KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
        touchOpen_ = false;
        const engine::Size win = engine::Director::getInstance().getWinSize();
        runAction(engine::Sequence::create(
            engine::EaseBackIn::create(engine::MoveTo::create(0.5f, engine::Vec2(win.width, 0))),
            engine::RemoveSelf::create()));
    } else if (name == "tuichu") {
        KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
        KeloSDKManager::onExit();
    } else if (name == "more_apps") {
        KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
        if (engine::Scene* scene = engine::Director::getInstance().getRunningScene()) {
            if (AppView* wall = AppView::create())
                scene->addChild(wall);
        }
    }
    setClickNode(nullptr);
}
