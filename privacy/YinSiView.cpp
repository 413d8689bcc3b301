/*
 * Asks for consent and routes the answer. onRun loads the panel and lets ready_ turn true at the
 * end of its pop-in; from then on onTouchBegan tests the panel's three nodes as the finger lands
 * and passes the tap to the host or to onAgree. onAgree stores the answer first, then runs the
 * splash and the change of scene as one timed sequence on the panel.
 */
#include "privacy/YinSiView.h"

#include "app/KeloReaderManager.h"
#include "app/KeloScreenManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Ref.h"
#include "engine/base/WeakPtr.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/settings/Settings.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloSoundManager.h"
#include "host/KeloSDKManager.h"

namespace {
void hideButtonBar()
{
    if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
        bar->setVisible(false);
}
} // namespace

YinSiView* YinSiView::create()
{
    return engine::createAutoreleased<YinSiView>();
}

bool YinSiView::onRun()
{
    KeloSoundManager::getInstance()->onPlayEffect("yinsizhengce_res/tanchukuang.mp3");
    engine::Node* ui =
        KeloReaderManager::getNodeFromStudio680_1024(kSceneFile, ALIGN_CENTER, SCALE_FIT);
    if (ui) {
        setUINode(ui);
        addChild(ui);
        if (engine::Node* panel = ui->getChildByName("di")) {
            engine::Size win = engine::Director::getInstance().getWinSize();
            // A node's position counts from its parent, so the window's centre is converted into
            // the parent's space first. With the parent's origin at (0, 100) and scale 1, a centre
            // of (300, 500) becomes (300, 400).
            panel->setPosition(panel->getParent()->convertToNodeSpace({win.width * 0.5f, win.height * 0.5f}));
            panel->setScale(0);
            panel->runAction(engine::Sequence::create(
                engine::EaseBackOut::create(engine::ScaleTo::create(kPopInSeconds, 1)),
                engine::CallFunc::create([self = engine::WeakPtr<YinSiView>(this)] {
                    // The view may be gone by the time the callback runs, so it is reached through
                    // the weak pointer and checked.
                    if (YinSiView* view = self.get())
                        view->ready_ = true;
                })));
        }
    }
    hideButtonBar();
    return true;
}

bool YinSiView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // Every touch stops here while the dialog is up.
    if (!ready_ || !getUINode())
        return true;
    engine::Node* panel = getUINode()->getChildByName("di");
    if (!panel)
        return true;
    const engine::Vec2& at = touch->getLocation();
    if (getIsClickNode(panel->getChildByName("agree"), at)) {
        onAgree(panel);
    } else if (getIsClickNode(panel->getChildByName("disagree"), at)) {
        KeloSDKManager::onExit();
    } else if (getIsClickNode(panel->getChildByName("yinsi_lianjie"), at)) {
        // The viewer opens over the dialog, which works again once it closes.
        KeloSDKManager::onYinSiZhengCe();
    }
    return true;
}

void YinSiView::onAgree(engine::Node* panel)
{
    engine::Settings::getInstance().setBoolForKey(kAgreeKey, true);
    KeloSoundManager::getInstance()->onPlayEffect("yinsizhengce_res/tanjinkuang.mp3");
    // Hidden, its buttons miss every later tap.
    panel->setVisible(false);
    // The panel is hidden rather than removed because this sequence runs on it: removing it with
    // cleanup would stop the actions before the change of scene.
    panel->runAction(engine::Sequence::create({
        engine::CallFunc::create([] { KeloSDKManager::showSplash(); }),
        engine::DelayTime::create(kLeaveSeconds),
        engine::CallFunc::create([] {
            hideButtonBar();
            KeloScreenManager::getInstance()->changeScene(SCENE_LOGO, false);
        }),
    }));
}
