/*
 * Handles a tray of items that lie two levels below the "tool" node, in groups. It finds the item
 * under the finger, tells a tap from a pull and calls hooks that do nothing here and are meant to
 * be overridden. While touchId_ is set, a click node means the gesture may still become a tap or a
 * pull, and no click node means a drag is under way. Hops, lifts, tints and hidden shadows change
 * the items, and the places recorded in onEnter are what puts them back. Lids come in open and
 * closed pairs, of which onDecodeHeZiState shows one.
 */
#include "interaction/KeloToolView.h"

#include <cstdlib>

#include "app/KeloScreenManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Color3B.h"
#include "engine/base/Ref.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"
#include "framework/KeloSoundManager.h"

namespace {

constexpr const char* kToolName = "tool";
constexpr const char* kShadowName = "yingzi";
constexpr const char* kDecorationName = "noclick";
constexpr const char* kBackingName = "bg";
// Endings of the lid names. boxOf and onDecodeHeZiState cut off 4 or 5 characters, the ending plus
// its separator, so those numbers must change along with these.
constexpr const char* kOpenLid = "kai";
constexpr const char* kClosedLid = "guan";
constexpr const char* kTapSound = "click_btn.mp3";
const engine::Color3B kGray(166, 166, 166);

bool endsWith(const std::string& text, const char* tail)
{
    const std::string end(tail);
    // The length is compared first because the subtraction is unsigned and would wrap round for a
    // text shorter than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The name of a box without its lid: "yan_kai" and "yan_guan" are box
// "yan" (one separator character between the box and the lid).
std::string boxOf(const std::string& lid)
{
    // "yan_kai" has 7 characters, and 7 - 4 leaves "yan". The caller passes names of at least 5
    // characters, so neither subtraction can wrap.
    if (endsWith(lid, kOpenLid))
        return lid.substr(0, lid.size() - 4);
    if (endsWith(lid, kClosedLid))
        return lid.substr(0, lid.size() - 5);
    return {};
}

} // namespace

KeloToolView* KeloToolView::create()
{
    return engine::createAutoreleased<KeloToolView>();
}

engine::Node* KeloToolView::getToolNode()
{
    engine::Node* ui = getUINode();
    return ui ? ui->getChildByName(kToolName) : nullptr;
}

void KeloToolView::onEnter()
{
    KeloDropView::onEnter();
    engine::Node* tool = getToolNode();
    if (!tool)
        return;
    // An item is known by group name and item name run together, plus its tag; homeOf and
    // onInitTool build the same key, so renaming a node later loses its place.
    for (engine::Node* group : tool->getChildren()) {
        for (engine::Node* item : group->getChildren())
            toolPositions_.push_back(
                {group->getName() + item->getName(), item->getTag(), item->getPosition(), item->getRotationSkewX()});
    }
}

// --- Touches -------------------------------------------------------------------

bool KeloToolView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // One finger at a time: a second one leaves the first one's item alone.
    if (touchId_ != -1 && touchId_ != touch->getId())
        return false;
    touchBeganPoint_ = touch->getLocation();
    // Cleared before the search, so a touch that hits nothing leaves no item of an earlier gesture
    // behind.
    setClickNode(nullptr);
    if (getIsClose())
        return false;
    engine::Node* tool = getToolNode();
    if (!tool)
        return false;
    for (engine::Node* group : tool->getChildren()) {
        const auto& items = group->getChildren();
        // Backwards, because later children are drawn over earlier ones: the item on top within
        // its group wins.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            engine::Node* item = *it;
            if (item->getName() == kDecorationName || item->getName() == kShadowName ||
                !getIsClickNode(item, touchBeganPoint_))
                continue;
            // Set before the hook is called, so that an override can ask which item was touched.
            setClickNode(item);
            // If the hook refuses, the click node stays and the touch can still end as a tap.
            if (dropType_ == TOOL_DROP_ON_TOUCH && onToolDropBegan(touch)) {
                onToolClickDropMove();
                setClickNode(nullptr);
            }
            touchId_ = touch->getId();
            return true;
        }
    }
    return false;
}

void KeloToolView::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (touch->getId() != touchId_)
        return;
    engine::Node* item = getClickNode();
    // The touch is ours and has no click node, so its item is already being dragged.
    if (!item) {
        onToolDropMoved(touch);
        return;
    }
    // The backing takes the touch but can be neither pulled nor tapped.
    if (item->getName() == kBackingName || dropType_ != TOOL_DROP_ON_PULL)
        return;
    const float pull = kPullDistance * KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024);
    const engine::Vec2 at = touch->getLocation();
    // Only one direction counts: left for a vertical tray, up for the other. Moving from x 400 to
    // x 330 is a pull of 70; moving right gives a negative number and is never enough.
    const bool pulledOut =
        isVertical_ ? touchBeganPoint_.x - at.x >= pull : at.y - touchBeganPoint_.y >= pull;
    if (!pulledOut)
        return;
    // A refused pull leaves the click node in place, so the hook is asked again at the next move
    // that is far enough.
    if (onToolDropBegan(touch)) {
        setClickNode(nullptr);
        onToolClickDropMove();
    }
}

void KeloToolView::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (touch->getId() != touchId_)
        return;
    // Freed before the early returns and the hooks, so the next finger is accepted however this
    // gesture ends.
    touchId_ = -1;
    if (engine::Node* item = getClickNode()) {
        const engine::Vec2 at = touch->getLocation();
        // The cast cuts off the fraction, so a drift of 10.9 counts as 10.
        const int dx = static_cast<int>(at.x - touchBeganPoint_.x);
        const int dy = static_cast<int>(at.y - touchBeganPoint_.y);
        if (std::abs(dx) > kTapTolerance || std::abs(dy) > kTapTolerance || item->getName() == kBackingName)
            return;
        KeloSoundManager::getInstance()->onPlayEffect(kTapSound);
        onToolClick(touch);
        return;
    }
    // The item goes home first, so whatever the hook then does to it is not undone.
    onToolClickDropMoveEnd();
    onToolDropEnded(touch);
}

void KeloToolView::onTouchCancelled(engine::Touch* touch, engine::Event* event)
{
    onTouchEnded(touch, event);
}

// --- Hooks -----------------------------------------------------------------------

bool KeloToolView::onToolDropBegan(engine::Touch*)
{
    // An override that returns true should also have set the drop node: the wobble and the way
    // home work on that node, not on the click node.
    return false;
}

void KeloToolView::onToolDropMoved(engine::Touch*) {}

void KeloToolView::onToolDropEnded(engine::Touch*) {}

void KeloToolView::onToolClick(engine::Touch*) {}

void KeloToolView::onCloseHeZi(std::string) {}

// --- Looks of a dragged or tapped item ------------------------------------------------

void KeloToolView::onToolClickDropMove()
{
    engine::Node* item = getDropNode();
    if (!item)
        return;
    // The wobble never ends by itself and runs alongside the lift below; stopAllActions in
    // onToolClickDropMoveEnd or onInitTool ends it.
    item->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::RotateTo::create(kWobbleTime, -kWobbleAngle), engine::RotateTo::create(kWobbleTime, kWobbleAngle))));
    const engine::Vec2 at = item->getPosition();
    item->runAction(engine::MoveTo::create(kLiftTime, {at.x, at.y + kLift}));
    setShadowsVisible(item, false);
}

void KeloToolView::onToolClickDropMoveEnd()
{
    engine::Node* item = getDropNode();
    // With no drop node there is no telling which item to put back, so the whole tray is reset.
    if (!item) {
        onInitTool();
        return;
    }
    // Stopped first, since a lift or wobble still running would move the item away from home
    // again.
    item->stopAllActions();
    if (const TOOLPOSITION* home = homeOf(item)) {
        item->setRotation(home->rotation);
        item->setPosition(home->position);
    }
    // An item hidden in the meantime keeps its shadow hidden too.
    if (item->isVisible())
        setShadowsVisible(item, true);
}

void KeloToolView::onToolClickJump()
{
    engine::Node* item = getClickNode();
    if (!item)
        return;
    setShadowsVisible(item, false);
    // The callback holds the item, so it is still there when the hop ends and the shadow returns.
    engine::RefPtr<engine::Node> hopper(item);
    item->runAction(engine::Sequence::create(
        engine::JumpTo::create(kJumpTime, item->getPosition(), kJumpHeight, 1),
        engine::CallFunc::create([hopper] { setShadowsVisible(hopper.get(), true); })));
}

void KeloToolView::onToolClickMove()
{
    engine::Node* item = getClickNode();
    if (!item)
        return;
    const engine::Vec2 at = item->getPosition();
    // Nothing here brings the item down again; it stays raised until onInitTool.
    item->runAction(engine::MoveTo::create(kLiftTime, {at.x, at.y + kLift}));
    setShadowsVisible(item, false);
}

void KeloToolView::onToolClickGray()
{
    engine::Node* item = getClickNode();
    if (!item)
        return;
    // The tint lasts until onInitTool sets the item back to white.
    item->setColor(kGray);
    setShadowsVisible(item, false);
}

void KeloToolView::onForeverJumpTool(std::string name)
{
    // Ends an earlier endless jump and puts the items home, so the new jump starts from and lands
    // on the recorded place.
    onInitTool();
    engine::Node* tool = getToolNode();
    if (!tool)
        return;
    for (engine::Node* group : tool->getChildren()) {
        for (engine::Node* item : group->getChildren()) {
            // Group names are not looked at: the first item of this name jumps, and the search
            // ends there.
            if (item->getName() != name)
                continue;
            item->runAction(engine::RepeatForever::create(
                engine::JumpTo::create(kJumpTime, item->getPosition(), kJumpHeight, 1)));
            setShadowsVisible(item, false);
            return;
        }
    }
}

// --- Reset and boxes -------------------------------------------------------------------

void KeloToolView::onInitTool()
{
    engine::Node* tool = getToolNode();
    if (tool) {
        for (engine::Node* group : tool->getChildren()) {
            for (engine::Node* item : group->getChildren()) {
                // Running actions would otherwise go on changing the position and rotation set
                // below.
                item->stopAllActions();
                item->setVisible(true);
                const std::string key = group->getName() + item->getName();
                for (const TOOLPOSITION& home : toolPositions_) {
                    if (home.name != key || home.tag != item->getTag())
                        continue;
                    item->setPosition(home.position);
                    item->setRotation(home.rotation);
                    item->setColor(engine::Color3B::white());
                }
            }
        }
    }
    // Must come after the loop, which has made every item visible, open lids included. Null names
    // no box, so open lids are hidden, closed ones shown and the shadows matched to them.
    onDecodeHeZiState(nullptr);
}

void KeloToolView::onDecodeHeZiState(engine::Node* node)
{
    const std::string given = node ? node->getName() : std::string();
    std::string box;
    // Touching "yan_guan" gives box "yan": "yan_kai" appears, "yan_guan" goes, and every other box
    // is closed. Touching "yan_kai" closes "yan" again. A name that is no lid leaves box empty,
    // which closes them all.
    if (given.size() >= 5) {
        box = boxOf(given);
        // Remembered only when a closed lid is touched, that is, when its box opens; closing or
        // resetting leaves the name as it was.
        if (endsWith(given, kClosedLid))
            heZiName_ = box;
    }
    const bool givenOpen = endsWith(given, kOpenLid);
    const bool givenClosed = endsWith(given, kClosedLid);
    engine::Node* tool = getToolNode();
    if (!tool)
        return;
    for (engine::Node* group : tool->getChildren()) {
        for (engine::Node* item : group->getChildren()) {
            const std::string& name = item->getName();
            // Below 4 characters the subtraction further down would wrap. Such items are passed
            // over completely, their shadows too.
            if (name.size() < 4 || name == kShadowName)
                continue;
            if (endsWith(name, kOpenLid)) {
                const bool mine = !box.empty() && name.substr(0, name.size() - 4) == box;
                item->setVisible(mine && !givenOpen);
            } else if (endsWith(name, kClosedLid)) {
                const bool mine = !box.empty() && name.size() >= 5 && name.substr(0, name.size() - 5) == box;
                item->setVisible(!(mine && givenClosed));
            }
            // Done for items that are not lids as well, so a shadow never outlasts its item's
            // visibility here.
            if (engine::Node* shadow = getYingZi(item))
                shadow->setVisible(item->isVisible());
        }
    }
}

// --- Helpers ---------------------------------------------------------------------------

const TOOLPOSITION* KeloToolView::homeOf(engine::Node* item) const
{
    engine::Node* group = item->getParent();
    const std::string key = (group ? group->getName() : std::string()) + item->getName();
    for (const TOOLPOSITION& home : toolPositions_) {
        // The pointer leads into toolPositions_ and is good only until onEnter adds to that
        // vector.
        if (home.name == key && home.tag == item->getTag())
            return &home;
    }
    return nullptr;
}

void KeloToolView::setShadowsVisible(engine::Node* node, bool visible)
{
    engine::Node* parent = node->getParent();
    if (!parent)
        return;
    // A shadow belongs to the item of the same tag in the same group; if several match, all of
    // them change.
    for (engine::Node* sibling : parent->getChildren()) {
        if (sibling != node && sibling->getName() == kShadowName && sibling->getTag() == node->getTag())
            sibling->setVisible(visible);
    }
}
