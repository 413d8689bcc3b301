/*
 * Builds the panel over its backdrop and lets only a touch that began on the close button start
 * its removal; other touches are claimed and dropped.
 */
#include "extras/KeFuView.h"

#include "app/KeloReaderManager.h"
#include "engine/events/Touch.h"
#include "framework/KeloSoundManager.h"
#include "framework/KeloUiLayer.h"

KeFuView* KeFuView::create()
{
    return engine::createAutoreleased<KeFuView>();
}

bool KeFuView::onRun()
{
    // Added before the panel so that it is drawn beneath it.
    addGrayLayer();
    engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("kefu/kefu_shu.csb", ALIGN_CENTER, SCALE_FIT);
    if (!ui)
        return true;
    setUINode(ui);
    addChild(ui);
    return true;
}

engine::Node* KeFuView::getCloseButton()
{
    engine::Node* ui = getUINode();
    return ui ? ui->getChildByName("close") : nullptr;
}

bool KeFuView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    setClickNode(nullptr);
    engine::Node* close = getCloseButton();
    if (getIsClickNode(close, touch->getLocation()))
        setClickNode(close);
    // The home screen hears nothing while the panel is up.
    return true;
}

void KeFuView::onTouchEnded(engine::Touch*, engine::Event*)
{
    if (!getClickNode())
        return;
    setClickNode(nullptr);
    // KeloBaseView::removeSUINode() sets this flag as the shrinking starts, so a second tap in
    // that time makes no sound and asks for no second removal.
    if (getIsClose())
        return;
    KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    if (KeloUiLayer* overlays = KeloUiLayer::getInstance())
        overlays->removeSUINode(this, ADD_UI_SCALE, nullptr);
}
