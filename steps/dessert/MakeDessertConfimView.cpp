/*
 * Presents the finished dessert as an overlay: it dims the screen, loads its scene, has
 * DessertDrawing fill the cups and sets the halo turning. A press on "close" is remembered, and
 * its release removes the overlay and moves on to laying the table.
 */
#include "steps/dessert/MakeDessertConfimView.h"

#include <string>

#include "app/KeloReaderManager.h"
#include "app/KeloScreenManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "framework/KeloEffectManager.h"
#include "framework/KeloSoundManager.h"
#include "steps/dessert/DessertDrawing.h"

MakeDessertConfimView* MakeDessertConfimView::create()
{
    return engine::createAutoreleased<MakeDessertConfimView>();
}

engine::Node* MakeDessertConfimView::content(const std::string& path)
{
    engine::Node* ui = getUINode();
    engine::Node* node = ui ? ui->getChildByName("ui") : nullptr;
    return node ? node->getChildByPath(path) : nullptr;
}

bool MakeDessertConfimView::onRun()
{
    addGrayLayer();
    engine::Node* ui = KeloReaderManager::getNodeFromStudio(kSceneFile, ALIGN_CENTER, SCALE_FIT, 680, 1024);
    if (!ui) {
        engine::log("dessert: no scene %s", kSceneFile);
        return true;
    }
    setUINode(ui);
    addChild(ui);

    // Must follow setUINode(), since content() searches the UI node and finds nothing before it is
    // set.
    DessertDrawing::draw([this](const std::string& path) { return content(path); });

    engine::Node* panel = ui->getChildByName("ui");
    if (panel)
        KeloEffectManager::getInstance()->addDressUpPar(panel);
    if (engine::Node* halo = content("guang")) {
        engine::Node* turning = halo;
        // RotateTo aims at fixed angles, so the rotation goes back to 0 after each round; the next
        // 180 and 360 then turn the halo the same way again.
        halo->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::RotateTo::create(kHalfTurn, 180), engine::RotateTo::create(kHalfTurn, 360),
             engine::CallFunc::create([turning] { turning->setRotation(0); })})));
    }
    return true;
}

bool MakeDessertConfimView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    setClickNode(nullptr);
    // Modal: every touch is the overlay's.
    if (getIsClose())
        return true;
    engine::Node* close = content("close");
    if (getIsClickNode(close, touch->getLocation())) {
        KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
        setClickNode(close);
    }
    // True even when the button was missed, so that the touch does not go on to the scene below.
    return true;
}

void MakeDessertConfimView::onTouchEnded(engine::Touch*, engine::Event*)
{
    if (!getClickNode())
        return;
    // Cleared before closing, so that a second release without a new press cannot ask for the
    // scene change again.
    setClickNode(nullptr);
    removeSUINode(this, ADD_UI_SCALE,
                  [] { KeloScreenManager::getInstance()->changeScene(SCENE_DRESS_UP, true); });
}
