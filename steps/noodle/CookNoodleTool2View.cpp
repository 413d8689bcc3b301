/*
 * Runs the shelf of seasoning jars: it slides in, a jar is dragged as a tilted copy, and the pot
 * reacts as soon as the copy passes over its "tiaoliao" node, without waiting for the finger to
 * lift. The flavour travels in the jar's tag, through KeloData, to the parent CookNoodleView.
 * addCome belongs after onRun, which loads the jars.
 */
#include "steps/noodle/CookNoodleTool2View.h"

#include <string>

#include "app/KeloData.h"
#include "app/KeloReaderManager.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Ref.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloHeadManager.h"
#include "steps/noodle/CookNoodleView.h"

namespace {
constexpr const char* kGroupName = "tool1";
constexpr const char* kJarName = "tiaoliao";
} // namespace

CookNoodleTool2View* CookNoodleTool2View::create()
{
    return engine::createAutoreleased<CookNoodleTool2View>();
}

bool CookNoodleTool2View::onRun()
{
    engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("4_ui2.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT);
    // A missing layout leaves an empty shelf but does not fail the scene.
    if (!ui)
        return true;
    setUINode(ui);
    addChild(ui);
    setDropType(TOOL_DROP_ON_TOUCH);
    return true;
}

CookNoodleView* CookNoodleTool2View::getCookView()
{
    return dynamic_cast<CookNoodleView*>(getParent());
}

void CookNoodleTool2View::addCome()
{
    // The resting place is read before the shelf is moved off, since the slide has to end there.
    const engine::Vec2 place = getPosition();
    setPosition({kArrivalX, place.y});
    runAction(engine::EaseBackOut::create(engine::MoveTo::create(kArrivalTime, place)));
    engine::Node* tool = getToolNode();
    engine::Node* group = tool ? tool->getChildByName(kGroupName) : nullptr;
    if (!group)
        return;
    for (engine::Node* jar : group->getChildren()) {
        jar->setScale(0);
        // Delay and slide start together, so the jars pop at 0.8 s, 0.3 s after the slide of 0.5 s
        // is over.
        jar->runAction(engine::Sequence::create(
            engine::DelayTime::create(kPopDelay),
            engine::EaseBackOut::create(engine::ScaleTo::create(kPopTime, 1))));
    }
}

bool CookNoodleTool2View::onToolDropBegan(engine::Touch* touch)
{
    engine::Node* jar = getClickNode();
    if (!jar || jar->getName() != kJarName)
        return false;
    KeloHeadManager::getInstance()->removeMoveHead(MOVEHEAD_REMOVE);
    setDropNode(jar);
    // The tag picks the picture: tag 3 gives "3/tiaowei_3.png".
    onDropBegin(touch, "3/tiaowei_" + std::to_string(jar->getTag()) + ".png", false, false);
    if (engine::Sprite* copy = getDropingView())
        copy->setRotation(kPourAngle);
    return true;
}

void CookNoodleTool2View::onToolDropMoved(engine::Touch* touch)
{
    engine::Node* jar = getDropNode();
    engine::Sprite* copy = getDropingView();
    // A hidden copy means the jar has been poured, so moving on over the pot cannot season twice.
    if (!jar || !copy || !copy->isVisible())
        return;
    CookNoodleView* cook = getCookView();
    if (cook && getIsClickNode(cook->content("tiaoliao"), touch->getLocation())) {
        copy->setVisible(false);
        jar->setOpacity(0);
        // Must come before addTiaoLiaoAction, which reads the flavour back to choose its pictures.
        KeloData::getInstance()->setNoodleKouWei(jar->getTag());
        cook->addTiaoLiaoAction();
    }
    onDropMove(touch);
}

void CookNoodleTool2View::onToolDropEnded(engine::Touch* touch)
{
    if (getDropNode())
        onDropEnd(touch);
}
