#include "steps/sauce/MakeSauceBurnToolView.h"

#include "app/KeloReaderManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloEffectManager.h"
#include "framework/KeloHeadManager.h"
#include "framework/KeloSoundManager.h"
#include "steps/sauce/MakeSauceBurnView.h"

namespace {
constexpr const char* kGroupName = "tool1";
constexpr const char* kArrivalSound = "daojuchuxian.mp3";
} // namespace

MakeSauceBurnToolView* MakeSauceBurnToolView::create()
{
    return engine::createAutoreleased<MakeSauceBurnToolView>();
}

const char* MakeSauceBurnToolView::targetOf(const std::string& item)
{
    // The salt and the ladle go where the oil is.
    if (item == "you" || item == "yan" || item == "shaozi")
        return "you";
    if (item == "yangcong")
        return "yangcong";
    if (item == "xihongshi")
        return "xihongshi";
    if (item == "jiangyou")
        return "jiangyou";
    return nullptr;
}

bool MakeSauceBurnToolView::onRun()
{
    engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024(kShelfFile, ALIGN_BOTTOM_CENTER, SCALE_FIT);
    if (!ui)
        return true;
    setUINode(ui);
    addChild(ui);
    setDropType(TOOL_DROP_ON_TOUCH);
    engine::Node* tool = getToolNode();
    if (engine::Node* group = tool ? tool->getChildByName(kGroupName) : nullptr) {
        for (engine::Node* item : group->getChildren())
            item->setVisible(false);
    }
    return true;
}

engine::Node* MakeSauceBurnToolView::getTool(const std::string& name)
{
    engine::Node* tool = getToolNode();
    engine::Node* group = tool ? tool->getChildByName(kGroupName) : nullptr;
    return group ? group->getChildByName(name) : nullptr;
}

MakeSauceBurnView* MakeSauceBurnToolView::getBurnView()
{
    return dynamic_cast<MakeSauceBurnView*>(getParent());
}

void MakeSauceBurnToolView::addYou()
{
    addTool("you");
}

void MakeSauceBurnToolView::addYangCong()
{
    addTool("yangcong");
}

void MakeSauceBurnToolView::addXiHongShi()
{
    addTool("xihongshi");
}

void MakeSauceBurnToolView::addYan()
{
    addTool("yan");
}

void MakeSauceBurnToolView::addJiangYou()
{
    addTool("jiangyou");
}

void MakeSauceBurnToolView::addShaoZi()
{
    addTool("shaozi");
}

void MakeSauceBurnToolView::addTool(const std::string& name)
{
    engine::Node* item = getTool(name);
    if (!item)
        return;
    KeloSoundManager::getInstance()->onPlayEffect(kArrivalSound);
    item->setVisible(true);
    const engine::Vec2 place = item->getPosition();
    item->setPositionX(place.x + kArrivalOffset);
    engine::WeakPtr<MakeSauceBurnToolView> self(this);
    const std::string targetName = targetOf(name);
    item->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveTo::create(kArrivalTime, place)),
        engine::CallFunc::create([item, self, targetName] {
            KeloEffectManager::getInstance()->playShake(item);
            MakeSauceBurnToolView* shelf = self.get();
            MakeSauceBurnView* pan = shelf ? shelf->getBurnView() : nullptr;
            if (engine::Node* to = pan ? pan->content(targetName.c_str()) : nullptr)
                KeloHeadManager::getInstance()->addMoveHead(item, to);
        })));
}

bool MakeSauceBurnToolView::onToolDropBegan(engine::Touch* touch)
{
    engine::Node* item = getClickNode();
    if (!item || !targetOf(item->getName()))
        return false;
    KeloHeadManager::getInstance()->removeMoveHead(MOVEHEAD_REMOVE);
    setDropNode(item);
    onDropBegin(touch, "", false, false);
    return true;
}

void MakeSauceBurnToolView::onToolDropMoved(engine::Touch* touch)
{
    engine::Node* item = getDropNode();
    if (!item)
        return;
    engine::Sprite* copy = getDropingView();
    MakeSauceBurnView* pan = getBurnView();
    const std::string name = item->getName();
    const char* targetName = targetOf(name);
    if (copy && copy->isVisible() && pan && targetName &&
        getIsClickNode(pan->content(targetName), touch->getLocation())) {
        copy->setVisible(false);
        item->setOpacity(0);
        if (name == "you")
            pan->addYouAction();
        else if (name == "yangcong")
            pan->addYangCongAction();
        else if (name == "xihongshi")
            pan->addXiHongShiAction();
        else if (name == "yan")
            pan->addYanAction();
        else if (name == "jiangyou")
            pan->addJiangYouAction();
        else if (name == "shaozi")
            pan->addShaoZiAction();
    }
    onDropMove(touch);
}

void MakeSauceBurnToolView::onToolDropEnded(engine::Touch* touch)
{
    if (getDropNode())
        onDropEnd(touch);
}
