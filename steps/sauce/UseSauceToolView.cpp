/*
 * Slides the ladle, the toppings and the seasonings onto the shelf and turns a drag that reaches
 * the bowl into an action of the sauce scene. UseSauceView calls an add method when a phase
 * begins; the shelf answers by calling the matching action on the view, and the end of that action
 * brings on the next phase. A drag passes through onToolDropBegan, onToolDropMoved and
 * onToolDropEnded, which share the drop node. The number of a chosen topping or seasoning travels
 * through KeloData, not as an argument.
 */
#include "steps/sauce/UseSauceToolView.h"

#include <string>

#include "app/KeloData.h"
#include "app/KeloReaderManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloEffectManager.h"
#include "framework/KeloHeadManager.h"
#include "framework/KeloSoundManager.h"
#include "steps/sauce/UseSauceView.h"

namespace {

constexpr const char* kArrivalSound = "daojuchuxian.mp3";
// The rows arrive from just off the right of the design and leave off its left.
constexpr float kOffRight = 680;
constexpr float kOffLeft = -680;

} // namespace

UseSauceToolView* UseSauceToolView::create()
{
    return engine::createAutoreleased<UseSauceToolView>();
}

bool UseSauceToolView::onRun()
{
    if (engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("6_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT)) {
        setUINode(ui);
        addChild(ui);
    }
    setDropType(TOOL_DROP_ON_TOUCH);
    if (engine::Node* tool = getToolNode())
        for (engine::Node* group : tool->getChildren())
            group->setVisible(false);
    return true;
}

engine::Node* UseSauceToolView::getGroup(const char* name)
{
    engine::Node* tool = getToolNode();
    return tool ? tool->getChildByName(name) : nullptr;
}

UseSauceView* UseSauceToolView::getSauceView()
{
    // Works because UseSauceView adds the shelf as its direct child. The result is null when the
    // shelf has no parent or hangs under another kind of node, so callers check it.
    return dynamic_cast<UseSauceView*>(getParent());
}

// --- Offering ------------------------------------------------------------------------------

void UseSauceToolView::addTang()
{
    engine::Node* group = getGroup("tool1");
    engine::Node* ladle = group ? group->getChildByName("tang") : nullptr;
    if (!ladle)
        return;
    KeloSoundManager::getInstance()->onPlayEffect(kArrivalSound);
    group->setVisible(true);
    // The resting place is read before the ladle is moved, since the slide has to end there. Here
    // the ladle moves inside its group and starts 680 to the right of its own x; addRow moves a
    // whole group and starts it at x 680.
    engine::Vec2 place = ladle->getPosition();
    ladle->setPosition(place.x + kOffRight, place.y);
    ladle->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveTo::create(kArrivalTime, place)),
        engine::CallFunc::create([this, ladle] {
            // Runs when the slide is over, so the hint starts from where the ladle rests. The
            // shake does not depend on the bowl, the hint does. onToolDropBegan takes the hint
            // away.
            KeloEffectManager::getInstance()->playShake(ladle);
            UseSauceView* view = getSauceView();
            if (engine::Node* bowl = view ? view->content("panzi") : nullptr)
                KeloHeadManager::getInstance()->addMoveHead(ladle, bowl);
        })));
}

void UseSauceToolView::addRow(const char* groupName, const char* item)
{
    engine::Node* group = getGroup(groupName);
    if (!group)
        return;
    KeloSoundManager::getInstance()->onPlayEffect(kArrivalSound);
    group->setVisible(true);
    engine::Vec2 place = group->getPosition();
    group->setPosition(kOffRight, place.y);
    group->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kArrivalTime, place)));
    for (engine::Node* child : group->getChildren()) {
        if (child->getName() != item)
            continue;
        // The matching items stay shrunk to nothing while the row slides in. They share one delay
        // of 0.8 s, counted from the start of the slide, so they begin to grow 0.3 s after the 0.5
        // s slide has ended.
        child->setScale(0);
        child->runAction(engine::Sequence::create(engine::DelayTime::create(kPopDelay),
                                                  engine::EaseBackOut::create(engine::ScaleTo::create(kPopTime, 1))));
    }
}

void UseSauceToolView::addCai()
{
    addRow("tool2", "cai");
}

void UseSauceToolView::addTiaoLiao()
{
    addRow("tool3", "tiaoliao_2");
}

void UseSauceToolView::removeRow(const char* groupName)
{
    engine::Node* group = getGroup(groupName);
    if (!group)
        return;
    engine::Node* leaving = group;
    // The group leaves at its own height and is hidden only after the slide, as hiding it earlier
    // would cut the movement short.
    group->runAction(engine::Sequence::create(
        engine::EaseBackIn::create(engine::MoveTo::create(kArrivalTime, {kOffLeft, group->getPosition().y})),
        engine::CallFunc::create([leaving] { leaving->setVisible(false); })));
}

void UseSauceToolView::removeCai()
{
    removeRow("tool2");
}

void UseSauceToolView::removeTiaoLiao()
{
    removeRow("tool3");
}

// --- Dragging ----------------------------------------------------------------------------------

bool UseSauceToolView::onToolDropBegan(engine::Touch* touch)
{
    engine::Node* item = getClickNode();
    if (!item)
        return false;
    const std::string& name = item->getName();
    std::string picture;
    float tilt = 0;
    if (name == "tang") {
        picture = "5/dh1.png";
    } else if (name == "cai") {
        // The tag is shifted by 2 to get the picture number: a topping with tag 1 is dragged as
        // "5/dh3.png", clear of the ladle's "5/dh1.png". Seasonings use their tag unchanged.
        picture = "5/dh" + std::to_string(item->getTag() + 2) + ".png";
        tilt = kToppingTilt;
    } else if (name == "tiaoliao_2") {
        picture = "5/tiaoliao" + std::to_string(item->getTag()) + ".png";
        tilt = kSeasoningTilt;
    } else {
        // An item with another name refuses the drag before the hint is removed or a drop node is
        // set.
        return false;
    }
    KeloHeadManager::getInstance()->removeMoveHead(MOVEHEAD_REMOVE);
    setDropNode(item);
    onDropBegin(touch, picture, false, false);
    if (engine::Sprite* copy = getDropingView(); copy && tilt != 0)
        copy->setRotation(tilt);
    return true;
}

void UseSauceToolView::onToolDropMoved(engine::Touch* touch)
{
    engine::Node* item = getDropNode();
    if (!item)
        return;
    engine::Sprite* copy = getDropingView();
    UseSauceView* view = getSauceView();
    engine::Node* bowl = view ? view->content("panzi") : nullptr;
    // The finger's position decides, not the copy's. The copy's visibility also marks the item as
    // not yet used: each branch below hides it, so later moves of the same drag cannot use the
    // item twice.
    if (copy && copy->isVisible() && view && getIsClickNode(bowl, touch->getLocation())) {
        const std::string name = item->getName();
        KeloData* data = KeloData::getInstance();
        if (name == "tang") {
            view->addTangAction();
            copy->setVisible(false);
            item->setOpacity(0);
        } else if (name == "cai") {
            data->setNoodleCai(item->getTag());
            view->addCaiAction();
            copy->setVisible(false);
            removeCai();
        } else if (name == "tiaoliao_2") {
            // Stored before the call, because addTiaoLiaoAction reads the number back to choose
            // its animation: tag 3 plays "6_tiaoliao_animate3.csb".
            data->setNoodleTiaoLiao(item->getTag());
            view->addTiaoLiaoAction();
            copy->setVisible(false);
            removeTiaoLiao();
        }
    }
    // Also called once the item is used: the drag goes on with a hidden copy until onToolDropEnded
    // closes it.
    onDropMove(touch);
}

void UseSauceToolView::onToolDropEnded(engine::Touch* touch)
{
    if (getDropNode())
        onDropEnd(touch);
}
