/*
 * Puts the dialog over a dim backdrop and runs it on the click node alone. onTouchBegan() claims
 * every touch but stores a node only when one of three buttons is hit, and onTouchEnded() ignores
 * a release without one. Each button closes the dialog; confirm first stores the setting that
 * PingFenManager::check_add_pingfen() reads before it builds another.
 */
#include "extras/PingFenView.h"

#include "app/KeloScreenManager.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/settings/Settings.h"
#include "engine/studio/SceneFileReader.h"
#include "extras/PingFenManager.h"
#include "framework/KeloSoundManager.h"
#include "host/KeloSDKManager.h"

PingFenView* PingFenView::create()
{
    return engine::createAutoreleased<PingFenView>();
}

bool PingFenView::onRun()
{
    addGrayLayer();
    engine::Node* dialog = engine::SceneFileReader::createNode("pingfen_res/PingFen_node.csb");
    if (!dialog)
        return true;
    dialog->setScale(KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024));
    setUINode(dialog);
    addChild(dialog);
    engine::Size win = engine::Director::getInstance().getWinSize();
    // A child's position is in this view's space, so the window's centre is converted before it is
    // set.
    dialog->setPosition(convertToNodeSpace(engine::Vec2(win.width / 2, win.height / 2)));
    return true;
}

engine::Node* PingFenView::getButton(const char* name)
{
    engine::Node* dialog = getUINode();
    // The buttons are children of "bg", not of the root; if either is missing the result is null,
    // which getIsClickNode() takes as no hit.
    engine::Node* panel = dialog ? dialog->getChildByName("bg") : nullptr;
    return panel ? panel->getChildByName(name) : nullptr;
}

bool PingFenView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    setClickNode(nullptr);
    const engine::Vec2 at = touch->getLocation();
    for (const char* name : {"queren", "quxiao", "close"}) {
        engine::Node* button = getButton(name);
        if (getIsClickNode(button, at)) {
            setClickNode(button);
            break;
        }
    }
    // Nothing under the dialog hears a touch while it is up.
    return true;
}

void PingFenView::onTouchEnded(engine::Touch*, engine::Event*)
{
    engine::Node* button = getClickNode();
    if (!button)
        return;
    setClickNode(nullptr);
    KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    // The setting is stored on the tap itself, not on word from the host that a rating was made.
    if (button->getName() == "queren") {
        KeloSDKManager::onCommon();
        engine::Settings::getInstance().setBoolForKey(PingFenManager::kRatedKey, true);
    }
    // The touch handler may drop the last reference: keep ourselves for the
    // rest of the call.
    engine::RefPtr<PingFenView> self(this);
    removeFromParentAndCleanup(true);
}
