/*
 * Runs a panel of hot apps over a frozen main layer. onRun() pauses the main layer's nodes, loads
 * the scene, hides the slots and then hands over to the AppSlotPanel filling, which reports back
 * through onIconShown() and onIconAwaited(). A touch is settled in two steps: onTouchBegan()
 * stores the pressed node and onTouchEnded() acts on it. The main layer runs on again only through
 * the callback that the close button hands to slideOut(). The banner is hidden on entering and
 * asked for on leaving unless another overlay is up.
 */
#include "promotion/CaiNiXiHuanView.h"

#include "app/KeloReaderManager.h"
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

namespace {

// The list, its arrival flag and the icon request are given as AppManager member pointers, so the
// shared panel code works on the hot list here and on the exit list in TuiChuView.
AppSlotPanel<KeloBaseView>::Rules hotListRules()
{
    AppSlotPanel<KeloBaseView>::Rules rules;
    rules.pollTag = CaiNiXiHuanView::kPollTag;
    rules.apps = &AppManager::getHuoBaoApps;
    rules.received = &AppManager::getHuoBaoReceived;
    rules.requestIcon = &AppManager::addPngHttp3;
    rules.iconRetrySeconds = 0.01f;
    rules.showsSlotWhileWaiting = true;
    return rules;
}

} // namespace

CaiNiXiHuanView::CaiNiXiHuanView() : AppSlotPanel<KeloBaseView>(hotListRules()) {}

CaiNiXiHuanView* CaiNiXiHuanView::create()
{
    return engine::createAutoreleased<CaiNiXiHuanView>();
}

// Calls pause() on the node first and then on its whole subtree; a null node ends the call, so
// callers may pass a UI node that was never set.
void CaiNiXiHuanView::game_pause(engine::Node* node)
{
    if (!node)
        return;
    node->pause();
    for (engine::Node* child : node->getChildren())
        game_pause(child);
}

// Mirrors game_pause(). No record is kept of which nodes were already paused, so those are resumed
// as well.
void CaiNiXiHuanView::game_resume(engine::Node* node)
{
    if (!node)
        return;
    node->resume();
    for (engine::Node* child : node->getChildren())
        game_resume(child);
}

// Null when the scene, its "bg" or the named child is absent. The const_cast is needed because
// getUINode() is not const while getSlots() is.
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

engine::Node* CaiNiXiHuanView::spinner()
{
    engine::Node* ui = getUINode();
    return ui ? ui->getChildByName(PromoViewKit::kSpinnerName) : nullptr;
}

bool CaiNiXiHuanView::onRun()
{
    if (KeloMainLayer* main = KeloMainLayer::getInstance())
        game_pause(main->getUINode());
    addGrayLayer();
    engine::Node* ui =
        KeloReaderManager::getNodeFromStudio680_1024(kSceneFile, ALIGN_CENTER, SCALE_FIT);
    if (!ui)
        return false;
    setUINode(ui);
    addChild(ui);

    engine::Node* slots = getSlots();
    engine::Sprite* turning = PromoViewKit::makeSpinner();
    turning->setOpacity(PromoViewKit::kSpinnerOpacity);
    // The spinner starts on the first slot; placeLike() gets ui as the parent because the spinner
    // is only added to it afterwards.
    if (slots && !slots->getChildren().empty())
        PromoViewKit::placeLike(turning, slots->getChildren().front(), ui);
    ui->addChild(turning, 10);
    // Hiding has to come before startFillingOrWait(): done later, this loop could hide a slot that
    // the filling had already shown.
    if (slots) {
        for (engine::Node* slot : slots->getChildren())
            slot->setVisible(false);
    }

    startFillingOrWait();
    slideIn();
    return true;
}

// Hidden rather than removed, since the same spinner is needed again when a later slot has to
// wait.
void CaiNiXiHuanView::onIconShown(engine::Node*)
{
    if (engine::Node* turning = spinner())
        turning->setVisible(false);
}

// The slot sits under "kuang_root" and the spinner under the UI node, so the position has to be
// converted between the two spaces.
void CaiNiXiHuanView::onIconAwaited(engine::Node* slot)
{
    if (engine::Node* turning = spinner()) {
        turning->setVisible(true);
        PromoViewKit::placeLike(turning, slot, getUINode());
    }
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
    // Unlike PromoViewKit::mayShowBanner(), this leaves out "cai_view": the panel still bears that
    // name here and would block the banner itself.
    for (engine::Node* place :
         {getParent(), static_cast<engine::Node*>(engine::Director::getInstance().getRunningScene())}) {
        if (place && (place->getChildByName("app_view") || place->getChildByName("tuichu_view")))
            overlay = true;
    }
    if (!overlay)
        KeloSDKManager::showBanner();
    KeloBaseView::onExit();
}

// Slots are tried before the buttons, so a slot wins where they overlap. A touch that hits nothing
// is claimed too, and then onTouchEnded() finds no click node and does nothing.
bool CaiNiXiHuanView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (!isTouchOpen())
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
    // Slots are known by their parent's name, not their own, so renaming "kuang_root" in the scene
    // means changing this test and getSlots() together.
    if (click->getParent() && click->getParent()->getName() == "kuang_root") {
        openAppOf(click);
        return;
    }
    if (click->getName() == "btn_close") {
        KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
        // The callback captures nothing and looks the main layer up afresh, so it does not depend
        // on the panel or on a layer that may have gone meanwhile.
        slideOut([] {
            if (KeloMainLayer* main = KeloMainLayer::getInstance())
                game_resume(main->getUINode());
        });
    } else if (click->getName() == "btn_more") {
        KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
        // The panel stays up under the wall, and the main layer stays paused.
        if (engine::Scene* scene = engine::Director::getInstance().getRunningScene()) {
            if (AppView* wall = AppView::create())
                scene->addChild(wall);
        }
    }
}
