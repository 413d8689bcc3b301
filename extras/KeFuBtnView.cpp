/*
 * Turns a tap on one button picture into an opened KeFuView: onTouchBegan() stores the hit button
 * as the click node, and onTouchEnded() acts only while that node is set.
 */
#include "extras/KeFuBtnView.h"

#include "app/KeloReaderManager.h"
#include "engine/events/Touch.h"
#include "extras/KeFuView.h"
#include "framework/KeloSoundManager.h"
#include "framework/KeloUiLayer.h"

KeFuBtnView* KeFuBtnView::create()
{
    return engine::createAutoreleased<KeFuBtnView>();
}

bool KeFuBtnView::onRun()
{
    setName("kefu_btn");
    engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("kefu/kefu_shu_btn.csb", ALIGN_LEFT_TOP, SCALE_FIT);
    // A scene file that does not load still counts as success: the view stays empty, getButton()
    // gives null, and getIsClickNode() turns every touch down.
    if (!ui)
        return true;
    setUINode(ui);
    addChild(ui);
    if (engine::Node* button = ui->getChildByName("kefu"))
        button->setScale(kButtonScale);
    return true;
}

engine::Node* KeFuBtnView::getButton()
{
    engine::Node* ui = getUINode();
    return ui ? ui->getChildByName("kefu") : nullptr;
}

bool KeFuBtnView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    setClickNode(nullptr);
    engine::Node* button = getButton();
    // Refusing the touch lets it go on to whatever lies below; an accepted one is swallowed.
    if (!getIsClickNode(button, touch->getLocation()))
        return false;
    setClickNode(button);
    return true;
}

void KeFuBtnView::onTouchEnded(engine::Touch*, engine::Event*)
{
    if (!getClickNode())
        return;
    setClickNode(nullptr);
    KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    KeloUiLayer* overlays = KeloUiLayer::getInstance();
    if (KeFuView* panel = KeFuView::create(); panel && overlays)
        overlays->addSUINode(panel, ADD_UI_SCALE);
}
