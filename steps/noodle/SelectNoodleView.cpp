/*
 * Lets the child choose a noodle shape from a group of slowly drifting ones and stores the shape's
 * tag in KeloData, where the noodle machine reads it. A tap shrinks the shapes and sends a copy of
 * the chosen one to the middle; after that the again button and Next appear. Again sends the copy
 * back and restores the shapes. The copy's presence in the group marks that a choice is on show,
 * and onTouchBegan() refuses the shapes as long as it is there.
 */
#include "steps/noodle/SelectNoodleView.h"

#include "app/KeloData.h"
#include "app/KeloReaderManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/WeakPtr.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloEffectManager.h"

namespace {
// The group and the shapes in it have the same name. Shapes are therefore looked for among the
// group's children, never directly under the UI node.
constexpr const char* kGroupName = "miantiao";
constexpr const char* kShapeName = "miantiao";
constexpr const char* kAgainName = "again";
// Where the chosen shape glides to: the middle of the design, in the
// group's space.
const engine::Vec2 kMiddle{340, 512};

// Not negative, so the remainders taken from it start at 0.
int randomNumber()
{
    return engine::Random::getInstance().randomInt(0, 0x7fffffff);
}

// A new offset code 0..2 that differs from last.
int nextOffset(int last)
{
    // Draws again until the code changes. With last at 1 the result is 0 or 2, so a shape does not
    // rest on an axis for two moves running.
    int code = randomNumber() % 3;
    while (code == last)
        code = randomNumber() % 3;
    return code;
}

// Codes 0, 1 and 2 become -kDrift, 0 and +kDrift.
float offsetFor(int code)
{
    return (static_cast<float>(code) - 1) * SelectNoodleView::kDrift;
}
} // namespace

SelectNoodleView* SelectNoodleView::create()
{
    return engine::createAutoreleased<SelectNoodleView>();
}

engine::Node* SelectNoodleView::content(const char* name) const
{
    engine::Node* ui = const_cast<SelectNoodleView*>(this)->getUINode();
    return ui ? ui->getChildByName(name) : nullptr;
}

bool SelectNoodleView::onRun()
{
    if (engine::Node* background =
            KeloReaderManager::getNodeFromStudio680_1024("2_select_bj.csb", ALIGN_CENTER, SCALE_COVER)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("2_select.csb", ALIGN_CENTER, SCALE_FIT)) {
        setUINode(ui);
        addChild(ui);
    }

    // Every visit chooses afresh.
    if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
        bar->setNextVisible(false);
    // Clears the choice of an earlier visit. Next stays hidden until a new one is made, so the
    // child cannot go on with kind 0.
    KeloData::getInstance()->setSelectNoodle(0);

    if (engine::Node* again = content(kAgainName)) {
        again->setVisible(false);
        // The pulse is started once and runs on while the button is hidden. Later code changes
        // nothing but the visibility.
        again->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.1f), engine::ScaleTo::create(0.5f, 0.9f))));
    }
    if (engine::Node* group = content(kGroupName)) {
        // Both codes start at 1, the middle, so the first move of a shape is a diagonal one away
        // from home.
        for (engine::Node* shape : group->getChildren())
            addAction({shape, shape->getPosition(), 1, 1});
    }
    return true;
}

// Makes one move and then calls itself from the callback, so a shape drifts for as long as the
// view lives. move is passed by value and carries the last codes from one round to the next.
void SelectNoodleView::addAction(NODE_MOVETO move)
{
    if (!move.node)
        return;
    move.lastX = nextOffset(move.lastX);
    move.lastY = nextOffset(move.lastY);
    // Measured from home and not from the current position, so the moves do not add up: a shape
    // stays within kDrift of home on each axis.
    const engine::Vec2 target{move.home.x + offsetFor(move.lastX), move.home.y + offsetFor(move.lastY)};
    // Steps of 0.1 s from 3.0 to 4.9: a remainder of 7 gives 3.7 s. The different times keep the
    // shapes from moving in unison.
    const float seconds = static_cast<float>(randomNumber() % 20) / 10.0f + 3.0f;
    move.node->runAction(engine::Sequence::create({
        engine::MoveTo::create(seconds, target),
        engine::DelayTime::create(0.1f),
        engine::CallFunc::create([self = engine::WeakPtr<SelectNoodleView>(this), move] {
            if (SelectNoodleView* view = self.get())
                view->addAction(move);
        }),
    }));
}

bool SelectNoodleView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // Clears the node of the touch before, which onTouchEnded() would otherwise act on again.
    setClickNode(nullptr);
    if (getIsClose())
        return false;
    const engine::Vec2 at = touch->getLocation();
    // Tested before the shapes, because it has to work while the copy is on show and the shapes
    // are locked.
    engine::Node* again = content(kAgainName);
    if (getIsClickNode(again, at)) {
        setClickNode(again);
        return true;
    }
    engine::Node* group = content(kGroupName);
    // While a choice is on show the shapes are shrinking or gone.
    if (!group || group->getChildByName(kCopyName))
        return false;
    for (engine::Node* shape : group->getChildren()) {
        if (shape->getName() == kShapeName && getIsClickNode(shape, at)) {
            setClickNode(shape);
            return true;
        }
    }
    return false;
}

void SelectNoodleView::onTouchEnded(engine::Touch*, engine::Event*)
{
    engine::Node* clicked = getClickNode();
    if (!clicked)
        return;
    if (clicked->getName() == kShapeName) {
        // Has to be stored first: onSelectNoodle() takes no argument and reads the choice back
        // from KeloData.
        KeloData::getInstance()->setSelectNoodle(clicked->getTag());
        onSelectNoodle();
    } else if (clicked->getName() == kAgainName) {
        onAgainNoodle();
    }
}

void SelectNoodleView::onSelectNoodle()
{
    engine::Node* group = content(kGroupName);
    if (!group)
        return;
    const int choice = KeloData::getInstance()->getSelectNoodle();
    engine::Node* chosen = nullptr;
    for (engine::Node* shape : group->getChildren()) {
        // All shapes shrink, the chosen one too. The copy joins the group after this loop and so
        // keeps its size.
        shape->runAction(engine::ScaleTo::create(0.5f, 0));
        if (!chosen && shape->getTag() == choice)
            chosen = shape;
    }
    if (!chosen) {
        engine::log("select noodle: no shape of kind %d", choice);
        return;
    }

    chosen->setVisible(false);
    // The copy borrows the shape's texture. If the shape is not a Sprite, an empty sprite takes
    // its place, so the lock on the shapes and the way back still work.
    auto* picture = dynamic_cast<engine::Sprite*>(chosen);
    engine::Sprite* copy = picture ? engine::Sprite::createWithTexture(picture->getTexture()) : engine::Sprite::create();
    if (!copy)
        return;
    // This name is how onTouchBegan() sees that a choice is on show and how onAgainNoodle() finds
    // the copy.
    copy->setName(kCopyName);
    copy->setPosition(chosen->getPosition());
    group->addChild(copy);
    copy->runAction(engine::Spawn::create(engine::EaseBackIn::create(engine::ScaleTo::create(1.0f, 1.2f)),
                                          engine::MoveTo::create(1.0f, kMiddle)));
    engine::WeakPtr<SelectNoodleView> self(this);
    // Runs beside the glide and lasts the same 1.0 s, so the buttons appear as the copy arrives. A
    // change to one time needs the same change to the other.
    copy->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([self] {
        SelectNoodleView* view = self.get();
        if (!view)
            return;
        if (engine::Node* again = view->content(kAgainName)) {
            again->setVisible(true);
            KeloEffectManager::getInstance()->addDressUpPar(again);
        }
        if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
            bar->setNextVisible(true);
    })));
}

void SelectNoodleView::onAgainNoodle()
{
    if (engine::Node* again = content(kAgainName))
        again->setVisible(false);
    if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
        bar->setNextVisible(false);

    engine::Node* group = content(kGroupName);
    if (!group)
        return;
    // The stored choice is left as it is and used here to find the shape that was hidden.
    const int choice = KeloData::getInstance()->getSelectNoodle();
    engine::Node* copy = group->getChildByName(kCopyName);
    engine::Node* chosen = nullptr;
    for (engine::Node* shape : group->getChildren()) {
        // The copy is a child of the same group, so it has to be ruled out before the tags are
        // compared.
        if (shape != copy && shape->getTag() == choice) {
            chosen = shape;
            break;
        }
    }
    if (copy && chosen) {
        // Nothing has stopped the hidden shape's drift, so its position is read now and not
        // remembered from the tap.
        copy->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, chosen->getPosition()),
                                                 engine::CallFunc::create([copy, shape = engine::WeakPtr<engine::Node>(chosen)] {
                                                     // The shape appears before the copy goes, so there
                                                     // is no gap between them. Removing the copy also
                                                     // unlocks the shapes for the next choice.
                                                     if (shape)
                                                         shape->setVisible(true);
                                                     copy->removeFromParent();
                                                 })));
    }
    // Includes the copy, which shrinks from 1.2 to 1 in the same 0.5 s as it travels, while the
    // shapes grow from 0 to 1. Both have the same scale when they change places.
    for (engine::Node* shape : group->getChildren())
        shape->runAction(engine::ScaleTo::create(0.5f, 1));
}
