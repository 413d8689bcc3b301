/*
 * Shows the opening screen and turns a tap on its start button into a change to the dough scene.
 * onRun loads the two scene files, then starts the animations, which look their nodes up by name
 * and skip those that are missing. onTouchBegan remembers the pressed button as the click node,
 * onTouchEnded confirms it, and onStart plays the feedback and schedules the change. The close
 * flag ties these together: once it is set, no new touch is accepted.
 */
#include "app/HomeView.h"

#include "app/KeloReaderManager.h"
#include "app/KeloScreenManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Ref.h"
#include "engine/base/WeakPtr.h"
#include "engine/events/Touch.h"
#include "extras/KeFuBtnView.h"
#include "extras/RateUsView.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloEffectManager.h"
#include "framework/KeloSoundManager.h"

HomeView* HomeView::create()
{
    return engine::createAutoreleased<HomeView>();
}

// Gives null both when the content file did not load and when it has no child of that name.
engine::Node* HomeView::content(const char* name)
{
    engine::Node* ui = getUINode();
    return ui ? ui->getChildByName(name) : nullptr;
}

bool HomeView::onRun()
{
    engine::Node* background = KeloReaderManager::getNodeFromStudio680_1024("kaichang_bj.csb", ALIGN_CENTER, SCALE_COVER);
    if (background) {
        setUIBgNode(background);
        addChild(background);
    }
    engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("kaichang.csb", ALIGN_CENTER, SCALE_FIT);
    if (ui) {
        setUINode(ui);
        addChild(ui);
    }
    // Both calls find their nodes through the UI node, so they have to follow setUINode.
    onEye();
    onAnimate();
    // The corner widgets: customer service (below a notch), more games,
    // policy badge, rating badge.
    if (KeFuBtnView* service = KeFuBtnView::create()) {
        // Y grows upwards, so an inset of 60 moves the widget down by 60.
        service->setPositionY(service->getPositionY() - KeloButtonLayer::getTopInset());
        addChild(service);
    }
    if (RateUsView* rating = RateUsView::create())
        addChild(rating);
    if (engine::Node* common = content("common"))
        common->setVisible(false);
    if (engine::Node* start = content("start"))
        start->setPositionY(kStartY);
    return true;
}

void HomeView::onEye()
{
    engine::Node* girl = content("ren");
    if (!girl)
        return;
    engine::Node* lids = girl->getChildByName("yanpi");
    engine::Node* eyes = girl->getChildByName("yanjing");
    if (!lids || !eyes)
        return;
    lids->setVisible(false);
    // The lids run this action themselves, so a plain pointer to them will do. The eyes are a
    // separate node that may go away earlier, hence the weak pointer and the test before each use.
    lids->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::DelayTime::create(2.0f),
        engine::CallFunc::create([lids, open = engine::WeakPtr<engine::Node>(eyes)] {
            lids->setVisible(true);
            if (open)
                open->setVisible(false);
        }),
        engine::DelayTime::create(0.1f),
        engine::CallFunc::create([lids, open = engine::WeakPtr<engine::Node>(eyes)] {
            lids->setVisible(false);
            if (open)
                open->setVisible(true);
        }),
    })));
}

void HomeView::onAnimate()
{
    if (engine::Node* title = content("title")) {
        engine::Vec2 place = title->getPosition();
        // The resting place is read before this shift because it is the target of the move: a
        // title laid out at y 700 starts at 1000 and drops back to 700.
        title->setPositionY(place.y + kTitleDrop);
        title->runAction(engine::Sequence::create({
            engine::EaseBackOut::create(engine::MoveTo::create(0.5f, place)),
            engine::ScaleTo::create(0.1f, 1.1f, 0.8f),
            engine::ScaleTo::create(0.1f, 0.9f, 1.1f),
            engine::ScaleTo::create(0.1f, 1.0f),
        }));
        // Runs beside the drop without disturbing it: the drop and squash take 0.8 s, while the
        // first turn waits 5 s and changes only the rotation.
        title->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::DelayTime::create(5.0f),
            engine::RotateTo::create(0.1f, -20),
            engine::RotateTo::create(0.2f, 20),
            engine::RotateTo::create(0.1f, 0),
        })));
    }
    if (engine::Node* start = content("start")) {
        engine::Action* pulse = engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.1f)),
            engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.0f))));
        pulse->setTag(kStartPulseTag);
        start->runAction(pulse);
    }
}

bool HomeView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // Forgets the button of an earlier touch, so that onTouchEnded cannot act on a stale one.
    setClickNode(nullptr);
    if (getIsClose())
        return false;
    engine::Node* start = content("start");
    if (getIsClickNode(start, touch->getLocation())) {
        setClickNode(start);
        return true;
    }
    return false;
}

void HomeView::onTouchEnded(engine::Touch*, engine::Event*)
{
    engine::Node* start = content("start");
    if (!start || getClickNode() != start)
        return;
    // Set before onStart, because the scene changes only 0.2 s later and a second tap in that time
    // would schedule another change.
    setIsClose(true);
    onStart();
}

void HomeView::onStart()
{
    KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    if (engine::Node* start = content("start")) {
        if (KeloEffectLayer* effects = KeloEffectLayer::getInstance())
            effects->addParticle("xiaoxing.plist", start);
        // The endless pulse would keep writing the scale against the pop below. It can stop
        // anywhere around 1 to 1.1, so the scale is put back to 1 first.
        start->stopActionByTag(kStartPulseTag);
        start->setScale(1);
        KeloEffectManager::getInstance()->playToBigToSmall(start);
    }
    // Runs on the view, not the button, so the scene still changes if the button is missing. The
    // delay leaves the feedback time to show.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::CallFunc::create([] {
        KeloScreenManager::getInstance()->changeScene(SCENE_MAKE_DOUGH, true);
    })));
}
