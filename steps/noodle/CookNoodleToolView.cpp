#include "steps/noodle/CookNoodleToolView.h"

#include "app/KeloData.h"
#include "app/KeloReaderManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Ref.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloEffectManager.h"
#include "framework/KeloHeadManager.h"
#include "framework/KeloSoundManager.h"
#include "steps/noodle/CookNoodleView.h"

namespace {

constexpr const char* kGroupName = "tool1";
constexpr const char* kArrivalSound = "daojuchuxian.mp3";

std::string plateNoodles()
{
    return "3/mian_pan" + std::to_string(KeloData::getInstance()->getSelectNoodle()) + ".png";
}

// The stove's node each utensil goes to, or null for a name of no utensil.
const char* targetOf(const std::string& utensil)
{
    if (utensil == "shui" || utensil == "you" || utensil == "yan")
        return "shui";
    if (utensil == "mian")
        return "mian_qian";
    if (utensil == "shaozi")
        return "jiaobanshui";
    return nullptr;
}

} // namespace

CookNoodleToolView* CookNoodleToolView::create()
{
    return engine::createAutoreleased<CookNoodleToolView>();
}

bool CookNoodleToolView::onRun()
{
    engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("4_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT);
    if (!ui)
        return true;
    setUINode(ui);
    addChild(ui);
    setDropType(TOOL_DROP_ON_TOUCH);
    if (engine::Node* tool = getToolNode()) {
        if (engine::Node* group = tool->getChildByName(kGroupName)) {
            for (engine::Node* item : group->getChildren())
                item->setVisible(false);
            // The noodles on the plate go when the plate is used up.
            if (engine::Node* plate = group->getChildByName("mian"))
                plate->setCascadeOpacityEnabled(true);
        }
    }
    return true;
}

engine::Node* CookNoodleToolView::getTool(const std::string& name)
{
    engine::Node* tool = getToolNode();
    engine::Node* group = tool ? tool->getChildByName(kGroupName) : nullptr;
    return group ? group->getChildByName(name) : nullptr;
}

CookNoodleView* CookNoodleToolView::getCookView()
{
    return dynamic_cast<CookNoodleView*>(getParent());
}

void CookNoodleToolView::addShui()
{
    addTool("shui", targetOf("shui"));
}

void CookNoodleToolView::addMian()
{
    addTool("mian", targetOf("mian"));
}

void CookNoodleToolView::addShaoZi()
{
    addTool("shaozi", targetOf("shaozi"));
}

void CookNoodleToolView::addYou()
{
    addTool("you", targetOf("you"));
}

void CookNoodleToolView::addYan()
{
    addTool("yan", targetOf("yan"));
}

void CookNoodleToolView::addTool(const std::string& name, const char* target)
{
    engine::Node* item = getTool(name);
    if (!item)
        return;
    KeloSoundManager::getInstance()->onPlayEffect(kArrivalSound);
    item->setVisible(true);
    if (name == "mian") {
        if (auto* noodles = dynamic_cast<engine::Sprite*>(item->getChildByName("mian")))
            noodles->setTexture(plateNoodles());
    }
    const engine::Vec2 place = item->getPosition();
    item->setPosition({place.x + kArrivalOffset, place.y});
    engine::RefPtr<engine::Node> arriving(item);
    const std::string targetName = target;
    item->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveTo::create(kArrivalTime, place)),
        engine::CallFunc::create([this, arriving, targetName] {
            KeloEffectManager::getInstance()->playShake(arriving.get());
            CookNoodleView* cook = getCookView();
            if (engine::Node* to = cook ? cook->content(targetName.c_str()) : nullptr)
                KeloHeadManager::getInstance()->addMoveHead(arriving.get(), to);
        })));
}

bool CookNoodleToolView::onToolDropBegan(engine::Touch* touch)
{
    engine::Node* item = getClickNode();
    if (!item || !targetOf(item->getName()))
        return false;
    KeloHeadManager::getInstance()->removeMoveHead(MOVEHEAD_REMOVE);
    setDropNode(item);
    onDropBegin(touch, "", false, false);
    engine::Sprite* copy = getDropingView();
    if (!copy)
        return true;
    if (item->getName() == "shui") {
        // The jug turns round to pour towards the pot. Flipping the picture
        // rather than negating the scale keeps it turned through the pop
        // of the pick-up, which scales the copy back to a positive size.
        copy->setFlippedX(!copy->isFlippedX());
    } else if (item->getName() == "mian") {
        if (engine::Sprite* noodles = engine::Sprite::create(plateNoodles())) {
            noodles->setPosition({kPlateNoodlesX, kPlateNoodlesY});
            copy->addChild(noodles);
        }
    }
    return true;
}

void CookNoodleToolView::onToolDropMoved(engine::Touch* touch)
{
    engine::Node* item = getDropNode();
    engine::Sprite* copy = getDropingView();
    if (!item || !copy || !copy->isVisible())
        return;
    const std::string name = item->getName();
    CookNoodleView* cook = getCookView();
    const char* targetName = targetOf(name);
    if (cook && targetName && getIsClickNode(cook->content(targetName), touch->getLocation())) {
        copy->setVisible(false);
        item->setOpacity(0);
        if (name == "shui")
            cook->addShuiAction();
        else if (name == "mian")
            cook->addMianAvtion();
        else if (name == "shaozi")
            cook->addShaoZiAction();
        else if (name == "you")
            cook->addYouAction();
        else if (name == "yan")
            cook->addYanAction();
    }
    onDropMove(touch);
}

void CookNoodleToolView::onToolDropEnded(engine::Touch* touch)
{
    if (getDropNode())
        onDropEnd(touch);
}
