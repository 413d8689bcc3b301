/*
 * Shows a policy badge and opens the policy viewer when it is tapped. onRun() loads the scene and
 * addAction() picks the visible picture; a touch is then remembered as the click node in
 * onTouchBegan() and acted on in onTouchEnded().
 */
#include "privacy/YinSiZhengCeShuPingView.h"

#include "app/KeloReaderManager.h"
#include "engine/events/Touch.h"
#include "framework/KeloSoundManager.h"
#include "host/KeloSDKManager.h"

YinSiZhengCeShuPingView* YinSiZhengCeShuPingView::create()
{
    return engine::createAutoreleased<YinSiZhengCeShuPingView>();
}

bool YinSiZhengCeShuPingView::onRun()
{
    engine::Node* ui = KeloReaderManager::getNodeFromStudio("yinsizhengce/yinsizhengce_shuping.csb",
                                                            ALIGN_BOTTOM_CENTER, SCALE_FULL_WIDTH, 680, 1024);
    // Without the scene file the view still runs: badges() returns null, nothing is shown and
    // touches are refused. setUINode() has to come before addAction(), which finds the pictures
    // through it.
    if (ui) {
        setUINode(ui);
        addChild(ui);
    }
    addAction();
    return true;
}

engine::Node* YinSiZhengCeShuPingView::badges()
{
    return getUINode() ? getUINode()->getChildByName("yinsizhengce") : nullptr;
}

void YinSiZhengCeShuPingView::addAction()
{
    if (engine::Node* group = badges()) {
        for (engine::Node* child : group->getChildren())
            child->setVisible(child->getTag() == kShownTag);
    }
}

bool YinSiZhengCeShuPingView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    setClickNode(nullptr);
    engine::Node* group = badges();
    if (!group)
        return false;
    for (engine::Node* child : group->getChildren()) {
        if (getIsClickNode(child, touch->getLocation())) {
            setClickNode(child);
            return true;
        }
    }
    return false;
}

void YinSiZhengCeShuPingView::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    engine::Node* badge = getClickNode();
    setClickNode(nullptr);
    // The release must land on the same picture as the press, so sliding off cancels the tap.
    if (badge && getIsClickNode(badge, touch->getLocation())) {
        KeloSoundManager::getInstance()->onPlayEffect("doudou.mp3");
        KeloSDKManager::onYinSiZhengCe();
    }
}
