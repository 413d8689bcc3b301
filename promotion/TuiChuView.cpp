/*
 * Runs the exit dialog: it offers leaving, staying or the app wall, beside a few apps from the
 * exit list. onRun() sets a spinner in place of each hidden slot before the AppSlotPanel filling
 * starts, and onIconShown() takes a slot's spinner away. The dialog registers its own touch
 * listener in onEnter() and drops it in onExit(). onTouchBegan() stores what was pressed and
 * onTouchEnded() acts on it.
 */
#include "promotion/TuiChuView.h"

#include "app/KeloReaderManager.h"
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

namespace {

// Differs from the recommendation panel's rules in its list, a cap of three apps, a slower icon
// retry (0.1 s against 0.01 s) and slots that stay hidden while they wait.
AppSlotPanel<SUIView>::Rules exitListRules()
{
    AppSlotPanel<SUIView>::Rules rules;
    rules.pollTag = TuiChuView::kPollTag;
    rules.apps = &AppManager::getTuiChuApps;
    rules.received = &AppManager::getTuiChuReceived;
    rules.requestIcon = &AppManager::addPngHttp2;
    rules.iconRetrySeconds = 0.1f;
    rules.maxApps = TuiChuView::kMaxApps;
    rules.showsSlotWhileWaiting = false;
    return rules;
}

} // namespace

TuiChuView::TuiChuView() : AppSlotPanel<SUIView>(exitListRules()) {}

TuiChuView* TuiChuView::create()
{
    return engine::createAutoreleased<TuiChuView>();
}

// Null until the scene is loaded, or if it has no "gengduo" node; callers test for that.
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
    // The spinners cannot be children of the slots, which are invisible while waiting. This node
    // copies the position and x scale of "gengduo", so a spinner given its slot's position lands
    // on that slot.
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
            // The tag is the only link between spinner and slot, so the slots need distinct tags
            // for onIconShown() to remove the right one.
            spinner->setTag(slot->getTag());
            spinner->setPosition(slot->getPosition());
            loading->addChild(spinner);
        }
    }

    if (AppManager::getInstance()->getTuiChuReceived()) {
        engine::log("http tuichu_app name : !!!KeloData::getInstance()->getISAPPQUEST");
    } else {
        engine::log("http tuichu_app name : KeloData::getInstance()->getISAPPQUEST");
        // Set before startFillingOrWait(), so that onListArrived() can tell a list that had to be
        // waited for from one that was already there.
        waitedForList_ = true;
    }
    startFillingOrWait();
    slideIn();
    return true;
}

void TuiChuView::onListArrived()
{
    if (waitedForList_)
        engine::log("http tuichu_app name AppManager::getInstance()->getIsTuiChu()");
}

// Removes the spinner for good, as each slot has its own. A second call for the same slot finds
// none and does nothing.
void TuiChuView::onIconShown(engine::Node* slot)
{
    engine::Node* ui = getUINode();
    engine::Node* loading = ui ? ui->getChildByName("loading_node") : nullptr;
    if (engine::Node* spinner = loading ? loading->getChildByTag(slot->getTag()) : nullptr)
        spinner->removeFromParent();
}

void TuiChuView::onEnter()
{
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    // Entering again must not leave two registered listeners, so one still registered is removed
    // before a new one is made.
    if (listener_ && listener_->isRegistered())
        events.removeEventListener(listener_.get());
    listener_ = makeTouchListener();
    events.addEventListenerWithFixedPriority(listener_.get(), kTouchPriority);
    setName(kName);
    KeloSDKManager::hideBanner();
    // Calls the engine's base directly and so passes over any onEnter() of the classes between;
    // the listener set up above is the dialog's own.
    engine::Node::onEnter();
}

void TuiChuView::onExit()
{
    // The rename must come first: mayShowBanner() searches the parent for "tuichu_view" and would
    // otherwise find this dialog and keep the banner away.
    setName("removed_tuichu_view");
    if (PromoViewKit::mayShowBanner(getParent()))
        KeloSDKManager::showBanner();
    if (listener_ && listener_->isRegistered()) {
        // The director may already be gone at this point, so it is tested before its dispatcher is
        // used; the listener reference is dropped either way.
        if (engine::Director* director = engine::Director::existingInstance())
            director->getEventDispatcher().removeEventListener(listener_.get());
    }
    listener_.reset();
    engine::Node::onExit();
}

bool TuiChuView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (!isTouchOpen())
        return false;
    setClickNode(nullptr);
    const engine::Vec2 at = touch->getLocation();
    if (engine::Node* slots = getSlots()) {
        for (engine::Node* slot : slots->getChildren()) {
            // A hit on the "wan" child counts as a hit on its slot. The slot itself is stored,
            // because onTouchEnded() looks at the parent's name.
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
    // Touches beside the slots and buttons are claimed as well, with no click node stored.
    return true;
}

void TuiChuView::onTouchEnded(engine::Touch*, engine::Event*)
{
    engine::Node* click = getClickNode();
    if (!click)
        return;
    // Tested before the button names, so a slot opens its app whatever the slot is called.
    if (click->getParent() && click->getParent()->getName() == "gengduo") {
        openAppOf(click);
        return;
    }
    const std::string& name = click->getName();
    if (name == "close") {
        KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
        // The empty callback is enough here: this dialog pauses nothing that would have to be
        // resumed.
        slideOut({});
    } else if (name == "tuichu") {
        KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
        // Leaving is handed to the host; the dialog does not slide out on this path.
        KeloSDKManager::onExit();
    } else if (name == "more_apps") {
        KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
        // The wall joins the running scene while the dialog stays up, so closing the wall leads
        // back to the question.
        if (engine::Scene* scene = engine::Director::getInstance().getRunningScene()) {
            if (AppView* wall = AppView::create())
                scene->addChild(wall);
        }
    }
    setClickNode(nullptr);
}
