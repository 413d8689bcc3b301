/*
 * Puts a single badge on screen and passes each tap on it to KeloSDKManager::onCommon();
 * onTouchBegan() stores the badge as the click node and onTouchEnded() needs it there.
 */
#include "extras/RateUsView.h"

#include "app/KeloReaderManager.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloSoundManager.h"
#include "host/KeloSDKManager.h"

RateUsView* RateUsView::create()
{
    return engine::createAutoreleased<RateUsView>();
}

bool RateUsView::onRun()
{
    setName("rateus");
    engine::Node* ui =
        KeloReaderManager::getNodeFromStudio("rateus/rateus_shu.csb", ALIGN_RIGHT_BOTTOM, SCALE_FULL_WIDTH, 680, 1024);
    if (!ui)
        return true;
    setUINode(ui);
    addChild(ui);
    // One picture for every language.
    if (auto* badge = dynamic_cast<engine::Sprite*>(ui->getChildByName("common")))
        badge->setTexture(kBadgePicture);
    return true;
}

engine::Node* RateUsView::getBadge()
{
    engine::Node* ui = getUINode();
    return ui ? ui->getChildByName("common") : nullptr;
}

bool RateUsView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    setClickNode(nullptr);
    engine::Node* badge = getBadge();
    // Only touches on the badge are claimed and so swallowed; false passes the others on, also
    // when the badge is missing.
    if (!getIsClickNode(badge, touch->getLocation()))
        return false;
    setClickNode(badge);
    return true;
}

void RateUsView::onTouchEnded(engine::Touch*, engine::Event*)
{
    engine::Node* badge = getClickNode();
    if (!badge || badge->getName() != "common")
        return;
    setClickNode(nullptr);
    KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    // No rated setting is stored here, so unlike confirm in PingFenView a tap does not stop the
    // periodic dialog.
    KeloSDKManager::onCommon();
}
