/*
 * Runs the hands-on making of one of two noodle shapes, driven by touches and by a repeating look
 * at the rolling pin. Picking up the pin starts the rolling, whose last frame brings in the mould;
 * each press leaves a tappable mould on its spot, and the tap after the last press opens the
 * pinching. Progress lives in node opacity and visibility rather than in a stage variable, so
 * changing either on a spot, piece, mould or hint group also changes which touches count.
 * Touch-down picks the node, moving rolls or presses, and lifting the finger carries out a tap.
 * Nodes are looked up by name on each use, and most steps skip a node that is not found.
 */
#include "steps/noodle/Make56NoodleView.h"

#include <cmath>

#include "app/KeloData.h"
#include "app/KeloReaderManager.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloHeadManager.h"
#include "framework/KeloSoundManager.h"
#include "interaction/DragonBonesView.h"
#include "interaction/KeloDragonBonesManager.h"

namespace {
constexpr const char* kBoard = "taizi";
constexpr const char* kDoughBall = "roumian";
constexpr const char* kHolder = "miantuan";
constexpr const char* kPin = "ganmianzhang";
constexpr const char* kMould5 = "moju5";
constexpr const char* kMould6 = "moju6";
constexpr const char* kSpot = "mian";
constexpr const char* kPiece = "miantiao";
// Same name as kHolder but another node: this one is looked up in the noodle group, the holder on
// the board.
constexpr const char* kLeftover = "miantuan";
constexpr const char* kSpotHints = "tishi";
constexpr const char* kPinchHints = "nietishi";
constexpr const char* kMould5Image = "1/moju1_1.png";
constexpr const char* kMould6Image = "1/moju2_01.png";
constexpr const char* kRollingSkeleton = "dragonbone/ganmian/ganmian_ske.json";
constexpr const char* kRollingAtlas = "dragonbone/ganmian/ganmian_tex.json";
constexpr const char* kMouldInSound = "daojuchuxian.mp3";
constexpr const char* kPressSound = "gai.mp3";
// The pressed mould lands big and settles.
constexpr float kPressScale = 1.5f;
constexpr float kPressSettleSeconds = 0.5f;
constexpr float kMouldGrowScale = 1.2f;
// The leftover dough slides off by a whole design width.
constexpr float kLeftoverSlide = 680;
constexpr float kLeftoverSeconds = 0.5f;
// One step below full opacity: it looks the same, yet fails the test for exactly 255 that lets a
// pressed mould be tapped.
constexpr uint8_t kPressedMouldUsed = 254;
} // namespace

Make56NoodleView* Make56NoodleView::create()
{
    return engine::createAutoreleased<Make56NoodleView>();
}

// Starting at 1 and ending at kLastRollFrame (143) takes 142 counted looks; at 0.04 s each that is
// about 5.7 s of steady rolling.
Make56NoodleView::Make56NoodleView() : rollFrame_(1) {}

// --- Nodes ---------------------------------------------------------------------

engine::Node* Make56NoodleView::content(const char* name)
{
    engine::Node* ui = getUINode();
    return ui ? ui->getChildByName(name) : nullptr;
}

engine::Node* Make56NoodleView::onBoard(const char* name)
{
    engine::Node* board = content(kBoard);
    return board ? board->getChildByName(name) : nullptr;
}

engine::Node* Make56NoodleView::getMian()
{
    // Any kind other than 5 is treated as 6, the same split addMoJu makes, so the mould and the
    // noodle group agree.
    return content(KeloData::getInstance()->getSelectNoodle() == 5 ? "mian5" : "mian6");
}

std::vector<engine::Node*> Make56NoodleView::childrenNamed(engine::Node* parent, const char* name)
{
    std::vector<engine::Node*> found;
    if (parent)
        for (engine::Node* child : parent->getChildren())
            if (child->getName() == name)
                found.push_back(child);
    // A null parent gives an empty list, so callers can pass a lookup result straight in.
    return found;
}

void Make56NoodleView::setTaggedVisible(engine::Node* group, int tag, bool visible)
{
    if (group)
        for (engine::Node* child : group->getChildren())
            if (child->getTag() == tag)
                child->setVisible(visible);
}

// --- Building ------------------------------------------------------------------

bool Make56NoodleView::onRun()
{
    if (engine::Node* background = KeloReaderManager::getNodeFromStudio680_1024("2_56_bj.csb", ALIGN_CENTER, SCALE_COVER)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("2_56.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT)) {
        setUINode(ui);
        addChild(ui);
    }
    if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
        bar->setNextVisible(false);
    // Spots and pieces start see-through, yet they can be hit.
    for (const char* group : {"mian5", "mian6"})
        if (engine::Node* noodles = content(group))
            for (engine::Node* child : noodles->getChildren())
                child->setOpacity(1);
    if (engine::Node* hints = content(kSpotHints))
        for (engine::Node* hint : hints->getChildren())
            hint->setVisible(false);
    // The pinch hints are hidden as a group while their children keep their own visibility;
    // showing the group later brings them all up, and each pinch then hides those with its tag.
    for (const char* name : {kPinchHints, kMould5, kMould6, kPin})
        if (engine::Node* node = content(name))
            node->setVisible(false);
    runAction(engine::Sequence::create(engine::DelayTime::create(kStartDelay),
                                       engine::CallFunc::create([this] { addGanMianZhang(); })));
    return true;
}

void Make56NoodleView::slideIn(engine::Node* node)
{
    if (!node)
        return;
    // The resting place is read from the node itself, so the node must be standing there when this
    // is called. Only x is changed, which makes the slide level.
    const engine::Vec2 home = node->getPosition();
    node->setPositionX(kSlideFromX);
    node->setVisible(true);
    engine::Node* board = content(kBoard);
    node->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveTo::create(kSlideSeconds, home)), engine::CallFunc::create([node, board] {
            // Already in the child's hand: no need to show the way.
            if (board && node->isVisible())
                KeloHeadManager::getInstance()->addMoveHead(node, board);
        })));
}

void Make56NoodleView::addGanMianZhang()
{
    slideIn(content(kPin));
}

void Make56NoodleView::addMoJu()
{
    KeloSoundManager::getInstance()->onPlayEffect(kMouldInSound);
    slideIn(content(KeloData::getInstance()->getSelectNoodle() == 5 ? kMould5 : kMould6));
}

// --- Rolling -------------------------------------------------------------------

void Make56NoodleView::addMianAction()
{
    // Called from onTouchBegan at the first grab of the pin. The holder gives the animation its
    // place on the board, and removeMianTuan later removes it from there by name.
    engine::Node* holder = onBoard(kHolder);
    DragonBonesView* rolling =
        KeloDragonBonesManager::getActionNodeFromDragonBones(kRollingSkeleton, kRollingAtlas, ALIGN_NONE, SCALE_NONE, -1);
    if (!rolling || !holder) {
        engine::log("shaped noodles: no rolling animation or no holder for it");
        return;
    }
    rolling->setName(kRollingName);
    holder->addChild(rolling);
    const engine::Size size = holder->getContentSize();
    rolling->setPosition(size.width / 2, size.height / 2);
    rolling->onStopIndex(rollFrame_);
    // The looks run as an action of the animation node itself, so stopping that node's actions
    // ends them without touching the actions of this view.
    rolling->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(kRollCheckSeconds),
                                 engine::CallFunc::create([this, rolling] { checkRolling(rolling); }))));
}

void Make56NoodleView::checkRolling(DragonBonesView* rolling)
{
    engine::Sprite* copy = getDropingView();
    // Only the pin in the hand rolls; one flying back to the shelf does not.
    if (!copy || !pinHeld_)
        return;
    // Frames 1 to 49 need the pin over "mian1", frames 50 and up over "mian2".
    engine::Node* area = onBoard(rollFrame_ < kSecondAreaFrame ? "mian1" : "mian2");
    const engine::Vec2 at = copy->getPosition();
    if (!getIsClickNode(area, at))
        return;
    // Both axes must reach 5 points in the same look: from (100, 200) to (106, 205) counts, while
    // (130, 200) does not, since y stood still. Rolling straight along one axis therefore never
    // flattens the dough.
    if (std::fabs(at.x - rollLastPoint_.x) >= kRollStroke && std::fabs(at.y - rollLastPoint_.y) >= kRollStroke) {
        ++rollFrame_;
        rolling->onStopIndex(rollFrame_);
        if (rollFrame_ >= kLastRollFrame) {
            // Opacity 0 marks the pin as used up. This branch runs once, because the looks are
            // stopped below.
            if (engine::Node* pin = getDropNode())
                pin->setOpacity(0);
            addMoJu();
            // Ends the looks; this call-back was the last.
            rolling->stopAllActions();
        }
    }
    // Updated at each look over the dough, counted or not, so slow movement does not add up: 3
    // points per look never reaches 5. Looks off the dough return earlier and leave the point as
    // it was.
    rollLastPoint_ = at;
}

// --- Pressing ------------------------------------------------------------------

void Make56NoodleView::addMoJu5Action(engine::Node* spot)
{
    pressMould(spot, kMould5Image);
}

void Make56NoodleView::addMoJu6Action(engine::Node* spot)
{
    pressMould(spot, kMould6Image);
}

void Make56NoodleView::pressMould(engine::Node* spot, const char* image)
{
    engine::Node* ui = getUINode();
    if (!spot || !ui)
        return;
    KeloSoundManager::getInstance()->onPlayEffect(kPressSound);
    // Full opacity both shows the spot and marks it pressed; tryPress skips it from now on, and
    // onTouchEnded counts it.
    spot->setOpacity(255);
    engine::Sprite* mould = engine::Sprite::create(image);
    if (!mould) {
        engine::log("shaped noodles: no mould picture %s", image);
        return;
    }
    mould->setName(kPressedMouldName);
    ui->addChild(mould);
    // The spot's position is used unchanged although the mould is a child of the UI node, which
    // relies on the noodle group sharing that node's coordinates.
    mould->setPosition(spot->getPosition());
    mould->setScale(kPressScale);
    // The back-out ease overshoots, so the mould shrinks from 1.5 to slightly under 1 before it
    // settles at 1.
    mould->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kPressSettleSeconds, 1)));
    KeloHeadManager::getInstance()->addClickHead(mould, HEAD_CENTER);
}

void Make56NoodleView::tryPress(engine::Node* mould, const engine::Vec2& at)
{
    const bool kind5 = mould->getName() == kMould5;
    for (engine::Node* spot : childrenNamed(content(kind5 ? "mian5" : "mian6"), kSpot)) {
        if (spot->getOpacity() > 1 || !getIsClickNode(spot, at))
            continue;
        if (kind5)
            addMoJu5Action(spot);
        else
            addMoJu6Action(spot);
        // Hiding the carried copy ends the drag in effect: onTouchMoved returns early for a hidden
        // copy, so further movement of this finger presses nothing more.
        if (engine::Sprite* copy = getDropingView())
            copy->setVisible(false);
        // The shelf mould stays at opacity 0 until the pressed one has been tapped and has flown
        // back.
        mould->setOpacity(0);
        // One mould presses one spot.
        return;
    }
}

void Make56NoodleView::removeMianTuan()
{
    // Showing this group is also what opens the pinching: onTouchBegan accepts taps on spots only
    // while it is visible.
    if (engine::Node* hints = content(kPinchHints))
        hints->setVisible(true);
    if (engine::Node* holder = onBoard(kHolder))
        holder->removeChildByName(kRollingName, true);
    engine::Node* leftover = nullptr;
    for (engine::Node* child : childrenNamed(getMian(), kLeftover))
        leftover = leftover ? leftover : child;
    if (leftover) {
        leftover->setVisible(true);
        const engine::Vec2 at = leftover->getPosition();
        leftover->runAction(engine::MoveTo::create(kLeftoverSeconds, {at.x + kLeftoverSlide, at.y}));
    }
}

// --- Touches -------------------------------------------------------------------

bool Make56NoodleView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // One finger at a time: a second one would take over the first one's
    // tap and strand the pressed mould.
    if (touchId_ != -1 || getIsClose())
        return false;
    setClickNode(nullptr);
    if (engine::Node* hints = content(kSpotHints))
        for (engine::Node* hint : hints->getChildren())
            hint->setVisible(false);

    const engine::Vec2 at = touch->getLocation();
    KeloHeadManager* heads = KeloHeadManager::getInstance();
    bool claimed = false;
    engine::Node* pin = content(kPin);
    engine::Node* mould5 = content(kMould5);
    engine::Node* mould6 = content(kMould6);
    engine::Node* pressed = content(kPressedMouldName);
    engine::Node* pinchHints = content(kPinchHints);
    if (getIsClickNode(pin, at)) {
        // Both reference points start at the finger, so the first roll and turn distances are
        // measured from this grab and not from where the last one ended.
        rollLastPoint_ = at;
        turnLastPoint_ = at;
        heads->removeMoveHead(MOVEHEAD_REMOVE);
        setDropNode(pin);
        onDropBegin(touch, "", false, false);
        pinHeld_ = true;
        engine::Node* ball = onBoard(kDoughBall);
        // A visible ball means rolling has not begun. Later grabs find it hidden and carry on from
        // the current rollFrame_ instead of adding a second animation.
        if (ball && ball->isVisible()) {
            ball->setVisible(false);
            addMianAction();
        }
        claimed = true;
    } else if (getIsClickNode(mould5, at) || getIsClickNode(mould6, at)) {
        const bool kind5 = getIsClickNode(mould5, at);
        heads->removeMoveHead(MOVEHEAD_REMOVE);
        setDropNode(kind5 ? mould5 : mould6);
        onDropBegin(touch, kind5 ? kMould5Image : kMould6Image, false, false);
        engine::Node* hints = content(kSpotHints);
        // Hints are matched to spots by tag, and only spots still at opacity 1 or less get theirs,
        // so the child is not led to one already pressed.
        for (engine::Node* spot : childrenNamed(content(kind5 ? "mian5" : "mian6"), kSpot))
            if (spot->getOpacity() <= 1)
                setTaggedVisible(hints, spot->getTag(), true);
        claimed = true;
    } else if (pressed && pressed->getOpacity() == 255 && getIsClickNode(pressed, at)) {
        // Taken once: a second tap during its flight home finds it at 254.
        pressed->setOpacity(kPressedMouldUsed);
        heads->removeClickHead();
        setClickNode(pressed);
        claimed = true;
    } else if (pinchHints && pinchHints->isVisible()) {
        for (engine::Node* spot : childrenNamed(getMian(), kSpot)) {
            if (getIsClickNode(spot, at)) {
                heads->removeClickHead();
                setClickNode(spot);
                claimed = true;
                break;
            }
        }
    }
    if (claimed)
        touchId_ = touch->getId();
    return claimed;
}

void Make56NoodleView::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (touch->getId() != touchId_)
        return;
    engine::Node* dropped = getDropNode();
    engine::Sprite* copy = getDropingView();
    if (!dropped || !copy || !copy->isVisible())
        return;
    const engine::Vec2 at = touch->getLocation();
    if (dropped->getName() == kPin) {
        const float dx = std::fabs(at.x - turnLastPoint_.x);
        const float dy = std::fabs(at.y - turnLastPoint_.y);
        // The larger movement decides: dx 12 with dy 3 turns the pin to 90 degrees, dx 4 with dy
        // 11 to 0, and a tie gives 90.
        if (dx >= kTurnStep || dy >= kTurnStep) {
            // The pin lies across the way it rolls.
            copy->setRotation(dx >= dy ? 90.0f : 0.0f);
            // Moved only on a turn, so small steps add up until they reach kTurnStep, unlike
            // rollLastPoint_, which follows each look over the dough.
            turnLastPoint_ = at;
        }
    } else if (dropped->getName() == kMould5 || dropped->getName() == kMould6) {
        tryPress(dropped, at);
    }
    onDropMove(touch);
}

void Make56NoodleView::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (touch->getId() != touchId_)
        return;
    touchId_ = -1;
    // Cleared before the drop ends, so checkRolling ignores the copy while it travels back over
    // the dough.
    pinHeld_ = false;
    if (engine::Node* hints = content(kSpotHints))
        for (engine::Node* hint : hints->getChildren())
            hint->setVisible(false);
    if (getDropNode())
        onDropEnd(touch);

    // Set at touch-down for a pressed mould or a spot. Where the finger lifts is not tested, so
    // sliding off before letting go still counts as the tap.
    engine::Node* clicked = getClickNode();
    if (!clicked)
        return;
    engine::Node* noodles = getMian();
    if (clicked->getName() == kPressedMouldName) {
        // Worked out now and captured by value for the call-back. With three spots, say, the taps
        // after the first two presses bring the mould back and the third moves on to pinching.
        bool allPressed = true;
        for (engine::Node* spot : childrenNamed(noodles, kSpot))
            allPressed = allPressed && spot->getOpacity() > 1;
        engine::Node* shelf = content(kMould5);
        // The place of kMould5 is the target for both kinds; without that node the mould stays
        // where it was pressed.
        const engine::Vec2 home = shelf ? shelf->getPosition() : clicked->getPosition();
        engine::Node* mould5 = shelf;
        engine::Node* mould6 = content(kMould6);
        // Growing and flying take 0.3 s each, and only then is the shelf mould restored. Setting
        // both moulds to 255 is harmless to the kind not in play, which stays hidden through its
        // visibility. After the last spot they keep opacity 0.
        clicked->runAction(engine::Sequence::create({
            engine::EaseBackOut::create(engine::ScaleTo::create(kMouldBackSeconds, kMouldGrowScale)),
            engine::MoveTo::create(kMouldBackSeconds, home),
            engine::CallFunc::create([clicked, allPressed, mould5, mould6] {
                if (!allPressed) {
                    if (mould5)
                        mould5->setOpacity(255);
                    if (mould6)
                        mould6->setOpacity(255);
                }
                clicked->removeFromParent();
            }),
        }));
        // Does not wait for the flight, so the pinch hints appear while the mould is still on its
        // way.
        if (allPressed)
            removeMianTuan();
        // Let go of here because the call-back above removes this node from the scene a moment
        // later.
        setClickNode(nullptr);
        return;
    }
    if (clicked->getName() == kSpot && clicked->getParent() == noodles) {
        // Spot, piece and pinch hint belong together by tag: tapping the spot tagged 3 shows the
        // pieces tagged 3 and hides that spot and its hint.
        for (engine::Node* piece : childrenNamed(noodles, kPiece))
            if (piece->getTag() == clicked->getTag())
                piece->setOpacity(255);
        clicked->setVisible(false);
        setTaggedVisible(content(kPinchHints), clicked->getTag(), false);
        // Pieces began at opacity 1, so one that is not yet pinched keeps Next hidden.
        bool allDone = true;
        for (engine::Node* piece : childrenNamed(noodles, kPiece))
            allDone = allDone && piece->getOpacity() == 255;
        if (allDone)
            if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
                bar->setNextVisible(true);
        setClickNode(nullptr);
    }
}
