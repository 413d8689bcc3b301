/*
 * Offers stove items by name and turns a drag into a delivery. loadShelf has to set the UI node
 * before addTool can find an item; addTool then shows it, slides it in and starts the hand. The
 * drag overrides work on one item, taken from the click node and kept as the drop node, and its
 * name leads through targetNameOf and findTarget to the place where the copy counts as delivered.
 */
#include "interaction/StoveShelfView.h"

#include "app/KeloReaderManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/WeakPtr.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloEffectManager.h"
#include "framework/KeloHeadManager.h"
#include "framework/KeloSoundManager.h"

namespace {
constexpr const char* kGroupName = "tool1";
constexpr const char* kArrivalSound = "daojuchuxian.mp3";
} // namespace

bool StoveShelfView::loadShelf(const char* file)
{
    engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024(file, ALIGN_BOTTOM_CENTER, SCALE_FIT);
    if (!ui)
        return false;
    setUINode(ui);
    addChild(ui);
    setDropType(TOOL_DROP_ON_TOUCH);
    // getToolNode looks in the UI node, so setUINode has to come first.
    engine::Node* tool = getToolNode();
    if (engine::Node* group = tool ? tool->getChildByName(kGroupName) : nullptr) {
        for (engine::Node* item : group->getChildren())
            item->setVisible(false);
    }
    return true;
}

engine::Node* StoveShelfView::getTool(const std::string& name)
{
    engine::Node* tool = getToolNode();
    engine::Node* group = tool ? tool->getChildByName(kGroupName) : nullptr;
    return group ? group->getChildByName(name) : nullptr;
}

void StoveShelfView::addTool(const std::string& name)
{
    // A name that is not on the shelf, or that has no target, does nothing: no sound and no slide.
    engine::Node* item = getTool(name);
    const char* target = targetNameOf(name);
    if (!item || !target)
        return;
    KeloSoundManager::getInstance()->onPlayEffect(kArrivalSound);
    item->setVisible(true);
    onToolOffered(item);
    // The resting place is read before the shift: an item at x 100 jumps to 780 and slides back to
    // 100.
    const engine::Vec2 place = item->getPosition();
    item->setPosition({place.x + kArrivalOffset, place.y});
    // The slide runs on the item, so the item may be captured as it is; the
    // shelf is looked up again when it lands.
    engine::WeakPtr<StoveShelfView> self(this);
    // The landing callback runs after this function has returned, so it gets its own copy of the
    // text.
    const std::string targetName = target;
    item->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveTo::create(kArrivalTime, place)),
        engine::CallFunc::create([item, self, targetName] {
            KeloEffectManager::getInstance()->playShake(item);
            StoveShelfView* shelf = self.get();
            if (engine::Node* to = shelf ? shelf->findTarget(targetName.c_str()) : nullptr)
                KeloHeadManager::getInstance()->addMoveHead(item, to);
        })));
}

bool StoveShelfView::onToolDropBegan(engine::Touch* touch)
{
    engine::Node* item = getClickNode();
    if (!item || !targetNameOf(item->getName()))
        return false;
    KeloHeadManager::getInstance()->removeMoveHead(MOVEHEAD_REMOVE);
    setDropNode(item);
    onDropBegin(touch, "", false, false);
    if (engine::Sprite* copy = getDropingView())
        onDragCopyMade(item, copy);
    return true;
}

void StoveShelfView::onToolDropMoved(engine::Touch* touch)
{
    engine::Node* item = getDropNode();
    if (!item)
        return;
    engine::Sprite* copy = getDropingView();
    if (!copy)
        return;
    const std::string name = item->getName();
    const char* targetName = targetNameOf(name);
    // Hiding the copy also closes this branch: while it stays hidden, later moves of the same drag
    // cannot deliver the item a second time.
    if (copy->isVisible() && targetName && getIsClickNode(findTarget(targetName), touch->getLocation())) {
        copy->setVisible(false);
        item->setOpacity(0);
        onToolDelivered(name);
    }
    onDropMove(touch);
}

void StoveShelfView::onToolDropEnded(engine::Touch* touch)
{
    if (getDropNode())
        onDropEnd(touch);
}
