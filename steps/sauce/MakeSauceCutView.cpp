/*
 * Leads through the cutting of xihongshi, xihongshi1, yangcong and yangcong1, the last two each
 * preceded by a side view. currentVegetable_ is the shared state: part() looks up lines, pieces
 * and slices inside it, and the touch methods branch on its name. The add methods bring a
 * vegetable and the knife, dragging the knife runs traceCut, and a finished line leads to
 * makeTopCut or makeSideCut. Releasing the knife after the last cut, or tapping the middle of a
 * side view, calls a remove method, which passes on to the next add method and at the end to
 * finishCutting.
 */
#include "steps/sauce/MakeSauceCutView.h"

#include <string>

#include "app/KeloReaderManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloEffectManager.h"
#include "framework/KeloHeadManager.h"
#include "framework/KeloSoundManager.h"
#include "steps/sauce/MakeSauceView.h"

namespace {
constexpr const char* kTomato = "xihongshi";
constexpr const char* kTomato1 = "xihongshi1";
constexpr const char* kOnion = "yangcong";
constexpr const char* kOnion1 = "yangcong1";
constexpr const char* kOnionSide = "yangcongce";
constexpr const char* kOnionSide1 = "yangcongce1";
constexpr const char* kKnife = "dao";
constexpr const char* kBoard = "anban";
constexpr const char* kLeaves = "yezi";
constexpr const char* kArriveSound = "daojuchuxian.mp3";
constexpr const char* kCutSound = "qie.mp3";

// Full opacity marks leaves or a side piece as not yet dealt with. kUsed looks the same to the eye
// but records that the work on it is done, so no separate flags are needed.
constexpr uint8_t kFresh = 255;
constexpr uint8_t kUsed = 254;
// A checkpoint not yet passed: see-through but still hit-testable.
constexpr uint8_t kWaiting = 1;

std::string numbered(const char* stem, int n)
{
    return stem + std::to_string(n);
}

// A null node gives null, so lookups can be chained without a check between them.
engine::Node* childOf(engine::Node* node, const std::string& name)
{
    return node ? node->getChildByName(name) : nullptr;
}

void showNode(engine::Node* node, bool visible)
{
    if (node)
        node->setVisible(visible);
}

// The line must not be null; both calls in addDao test it first.
void resetCheckpoints(engine::Node* line)
{
    for (engine::Node* checkpoint : line->getChildren())
        checkpoint->setOpacity(kWaiting);
}

// A checkpoint is at 1 after resetCheckpoints and at 255 once the blade has reached it.
bool isPassed(const engine::Node* checkpoint)
{
    return checkpoint->getOpacity() > kWaiting;
}

// Slides node from dx off its place back to it, easing out with a bounce.
engine::FiniteTimeAction* slideHome(engine::Node* node, float dx, float seconds)
{
    // The node must stand at its proper place when this is called, since that position is taken as
    // home. It is moved aside right here, before the returned action is run.
    const engine::Vec2 home = node->getPosition();
    node->setPositionX(home.x + dx);
    return engine::EaseBackOut::create(engine::MoveTo::create(seconds, home));
}
} // namespace

MakeSauceCutView* MakeSauceCutView::create()
{
    return engine::createAutoreleased<MakeSauceCutView>();
}

engine::Node* MakeSauceCutView::board(const char* name)
{
    return childOf(getUINode(), name);
}

// The same name means another node as the work goes on: tishi1 is the first line of whichever
// vegetable is current. Null when there is no current vegetable.
engine::Node* MakeSauceCutView::part(const char* name)
{
    return childOf(currentVegetable_.get(), name);
}

// The two kinds of view record a cut differently: side views in the opacity of a piece, top views
// in the visibility of an icon. activeLine and traceCut therefore ask this first.
bool MakeSauceCutView::isSideView() const
{
    const engine::Node* vegetable = currentVegetable_.get();
    return vegetable && (vegetable->getName() == kOnionSide || vegetable->getName() == kOnionSide1);
}

bool MakeSauceCutView::onRun()
{
    if (engine::Node* background = KeloReaderManager::getNodeFromStudio680_1024(kBackgroundFile, ALIGN_CENTER, SCALE_COVER)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024(kBoardFile, ALIGN_BOTTOM_CENTER, SCALE_FIT)) {
        setUINode(ui);
        addChild(ui);
    }
    for (const char* name : {kTomato, kOnion, kTomato1, kOnion1}) {
        engine::Node* vegetable = board(name);
        showNode(vegetable, false);
        // A top view has four lines but five slices with five shadows, since four cuts divide a
        // vegetable into five.
        for (int n = 1; n <= 5; ++n) {
            if (n <= 4)
                showNode(childOf(vegetable, numbered("tishi", n)), false);
            showNode(childOf(vegetable, numbered("pian", n)), false);
            showNode(childOf(vegetable, numbered("pianying", n)), false);
        }
    }
    for (const char* name : {kOnionSide, kOnionSide1}) {
        engine::Node* side = board(name);
        showNode(side, false);
        showNode(childOf(side, "tishi1"), false);
        showNode(childOf(side, "tishi2"), false);
    }
    showNode(board(kKnife), false);
    // Starts the chain; every later vegetable is brought by the removal of the one before.
    addXiHongShi();
    return true;
}

// --- The vegetables in turn -----------------------------------------------------

void MakeSauceCutView::presentTomato(const char* name)
{
    KeloSoundManager::getInstance()->onPlayEffect(kArriveSound);
    engine::Node* tomato = board(name);
    currentVegetable_ = tomato;
    if (!tomato) {
        engine::log("cut view: no %s on the board", name);
        return;
    }
    tomato->setVisible(true);
    // Kept before the tomato is put off to the left, as the slide has to end at this position.
    const engine::Vec2 home = tomato->getPosition();
    tomato->setPositionX(-kSlideDistance);
    engine::WeakPtr<engine::Node> leaves(tomato->getChildByName(kLeaves));
    tomato->runAction(engine::Sequence::create(engine::EaseBackOut::create(engine::MoveTo::create(kSlideTime, home)),
                                               engine::CallFunc::create([leaves] {
                                                   // The hint comes when the slide is over, so it
                                                   // points at leaves that have stopped moving. The
                                                   // leaves have to go first: the knife is not brought
                                                   // until they are tapped.
                                                   if (engine::Node* node = leaves.get())
                                                       KeloHeadManager::getInstance()->addClickHead(node, HEAD_CENTER);
                                               })));
}

void MakeSauceCutView::addXiHongShi()
{
    presentTomato(kTomato);
}

void MakeSauceCutView::addXiHongShi1()
{
    presentTomato(kTomato1);
}

// next is the method that brings the following vegetable. It runs after the slide, so two
// vegetables do not cross on the board.
void MakeSauceCutView::sendAway(void (MakeSauceCutView::*next)())
{
    if (engine::Node* knife = board(kKnife)) {
        // Hidden at once, so the knife does not stay behind beside a vegetable that is leaving.
        // addDao restores both visibility and opacity.
        knife->setVisible(false);
        knife->setOpacity(0);
    }
    engine::Node* vegetable = currentVegetable_.get();
    if (!vegetable)
        return;
    const engine::Vec2 away = vegetable->getPosition() + engine::Vec2(kSlideDistance, 0);
    // The action belongs to the vegetable, so the callback has to ask whether the view still
    // exists before it calls next on it.
    engine::WeakPtr<MakeSauceCutView> self(this);
    vegetable->runAction(engine::Sequence::create(
        engine::EaseBackIn::create(engine::MoveTo::create(kSlideTime, away)),
        engine::CallFunc::create([self, vegetable, next] {
            MakeSauceCutView* view = self.get();
            if (!view)
                return;
            // Must come before next: for the last onion next is finishCutting, after which neither
            // the view nor its nodes may be touched.
            vegetable->setVisible(false);
            (view->*next)();
        })));
}

void MakeSauceCutView::removeXiHongShi()
{
    sendAway(&MakeSauceCutView::addXiHongShi1);
}

void MakeSauceCutView::removeXiHongShi1()
{
    sendAway(&MakeSauceCutView::addYangCongCe);
}

void MakeSauceCutView::removeYangCong()
{
    sendAway(&MakeSauceCutView::addYangCongCe1);
}

void MakeSauceCutView::removeYangCong1()
{
    sendAway(&MakeSauceCutView::finishCutting);
}

void MakeSauceCutView::finishCutting()
{
    // Cleared first, because nothing may be written to this view once the host has been called.
    currentVegetable_ = nullptr;
    // The host takes this view away here: nothing may touch it afterwards.
    if (auto* host = dynamic_cast<MakeSauceView*>(getParent()))
        host->addBurnView();
    else
        engine::log("cut view: no sauce scene to hand the pan to");
}

void MakeSauceCutView::addYangCongCe()
{
    KeloSoundManager::getInstance()->onPlayEffect(kArriveSound);
    engine::Node* side = board(kOnionSide);
    currentVegetable_ = side;
    if (side) {
        side->setVisible(true);
        // slideHome takes an offset, so the side's own x is subtracted to start at exactly
        // -kSlideDistance: at x 300 the offset is -kSlideDistance - 300, and adding 300 again
        // leaves -kSlideDistance.
        side->runAction(slideHome(side, -kSlideDistance - side->getPositionX(), kSlideTime));
    }
    // A side view has no leaves to pull off, so the knife comes together with it.
    addDao();
}

void MakeSauceCutView::addYangCongCe1()
{
    KeloSoundManager::getInstance()->onPlayEffect(kArriveSound);
    engine::Node* side = board(kOnionSide1);
    currentVegetable_ = side;
    if (side) {
        side->setVisible(true);
        side->runAction(slideHome(side, -kSlideDistance - side->getPositionX(), kSlideTime));
    }
    addDao();
}

// Swaps the side view for the top view on the spot: no slide and no wait, and next runs before
// this returns.
void MakeSauceCutView::leaveSideView(void (MakeSauceCutView::*next)())
{
    if (engine::Node* knife = board(kKnife)) {
        knife->setVisible(false);
        knife->setOpacity(0);
    }
    showNode(currentVegetable_.get(), false);
    (this->*next)();
}

void MakeSauceCutView::removeYangCongCe()
{
    leaveSideView(&MakeSauceCutView::addYangCong);
}

void MakeSauceCutView::removeYangCongCe1()
{
    leaveSideView(&MakeSauceCutView::addYangCong1);
}

void MakeSauceCutView::addYangCong()
{
    currentVegetable_ = board(kOnion);
    // Shown where it stands, without a slide, since it takes the place of the side view just
    // hidden.
    showNode(currentVegetable_.get(), true);
    addDao();
}

void MakeSauceCutView::addYangCong1()
{
    currentVegetable_ = board(kOnion1);
    showNode(currentVegetable_.get(), true);
    addDao();
}

void MakeSauceCutView::addDao()
{
    KeloSoundManager::getInstance()->onPlayEffect(kArriveSound);
    if (engine::Node* knife = board(kKnife)) {
        knife->setVisible(true);
        knife->setOpacity(kFresh);
        knife->stopAllActions();
        // The board is the end point of the hand that shows the drag; without it the knife still
        // arrives, but with no hint.
        engine::WeakPtr<engine::Node> target(board(kBoard));
        knife->runAction(engine::Sequence::create(slideHome(knife, kSlideDistance, kSlideTime),
                                                  engine::CallFunc::create([knife, target] {
                                                      if (engine::Node* to = target.get())
                                                          KeloHeadManager::getInstance()->addMoveHead(knife, to);
                                                  })));
    }
    // Only the first line is shown now; the others follow one by one as cuts are made.
    if (engine::Node* first = part("tishi1")) {
        first->setVisible(true);
        KeloEffectManager::getInstance()->playBySmallToBig(first);
        resetCheckpoints(first);
    }
    for (int n = 2; n <= 4; ++n) {
        // Side views have two lines only.
        engine::Node* line = part(numbered("tishi", n).c_str());
        if (!line)
            continue;
        // Visible but at opacity 0: scheduleNextLine later raises the opacity and does not touch
        // visibility, so both have to be prepared here.
        line->setVisible(true);
        line->setOpacity(0);
        resetCheckpoints(line);
    }
}

// --- Touches ---------------------------------------------------------------------

bool MakeSauceCutView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    setClickNode(nullptr);
    if (getIsClose())
        return false;
    const engine::Vec2 at = touch->getLocation();
    engine::Node* vegetable = currentVegetable_.get();
    const std::string name = vegetable ? vegetable->getName() : std::string();
    KeloHeadManager* heads = KeloHeadManager::getInstance();

    // Leaves can be taken while they are at 255. They are marked on touch down, so a second tap
    // cannot send them off again or call addDao twice.
    if (name == kTomato || name == kTomato1) {
        engine::Node* leaves = part(kLeaves);
        if (getIsClickNode(leaves, at) && leaves->getOpacity() == kFresh) {
            heads->removeClickHead();
            leaves->setOpacity(kUsed);
            setClickNode(leaves);
            return true;
        }
    }
    if (name == kOnionSide || name == kOnionSide1) {
        engine::Node* middle = part("icon2");
        // The middle piece drops to 254 with the second side cut, so until both cuts are made a
        // tap here falls through to the knife.
        if (middle && middle->getOpacity() != kFresh && getIsClickNode(middle, at)) {
            heads->removeClickHead();
            setClickNode(middle);
            return true;
        }
    }
    engine::Node* knife = board(kKnife);
    // Tested last: where the knife lies over the leaves or a finished middle piece, the tap goes
    // to those.
    if (getIsClickNode(knife, at)) {
        heads->removeMoveHead(MOVEHEAD_REMOVE);
        setDropNode(knife);
        onDropBegin(touch, kKnifeImage, false, false);
        return true;
    }
    return false;
}

void MakeSauceCutView::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    engine::Node* dragged = getDropNode();
    if (!dragged)
        return;
    // The cut is traced from the finger's position before the copy is moved along.
    if (dragged->getName() == kKnife)
        traceCut(touch);
    onDropMove(touch);
}

void MakeSauceCutView::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (engine::Node* dragged = getDropNode()) {
        if (dragged->getName() == kKnife) {
            engine::Node* vegetable = currentVegetable_.get();
            const std::string name = vegetable ? vegetable->getName() : std::string();
            engine::Node* lastCut = part("icon4");
            // showSlice hides icon4 with the fourth cut. Since this is read on release, the
            // vegetable stays on the board until the child lets go of the knife, even when the
            // last cut fell in the middle of the drag. Side views do not use this flag.
            const bool allCut = lastCut && !lastCut->isVisible();
            if (name == kTomato && allCut) {
                removeXiHongShi();
            } else if (name == kTomato1 && allCut) {
                removeXiHongShi1();
            } else if (name == kOnionSide || name == kOnionSide1) {
                engine::Node* middle = part("icon2");
                // Both side cuts are made, but the view does not change by itself: the child is
                // asked to tap the middle piece, which opens the top view.
                if (middle && middle->getOpacity() != kFresh)
                    KeloHeadManager::getInstance()->addClickHead(middle, HEAD_CENTER);
            } else if (name == kOnion && allCut) {
                removeYangCong();
            } else if (name == kOnion1 && allCut) {
                removeYangCong1();
            }
        }
        // Still valid after a remove method, because sendAway defers the change to the end of a
        // slide and the view lives on until then.
        onDropEnd(touch);
    }

    engine::Node* clicked = getClickNode();
    if (!clicked)
        return;
    if (clicked->getName() == kLeaves) {
        // The leaves slide off to the right while the knife is already on its way in.
        clicked->runAction(engine::MoveTo::create(kSlideTime, clicked->getPosition() + engine::Vec2(kSlideDistance, 0)));
        addDao();
    } else if (clicked->getName() == "icon2") {
        // Both side views name their middle piece icon2, so the vegetable's own name decides which
        // onion follows.
        engine::Node* vegetable = currentVegetable_.get();
        if (vegetable && vegetable->getName() == kOnionSide)
            removeYangCongCe();
        else if (vegetable && vegetable->getName() == kOnionSide1)
            removeYangCongCe1();
    }
}

// --- Cutting ---------------------------------------------------------------------

engine::Vec2 MakeSauceCutView::getBladePoint(const engine::Vec2& location)
{
    // The cutting point is the upper left corner of the dragged knife, taken as centred on the
    // finger. With a copy of 200 by 300 at scale 0.5 and the finger at (400, 300), the point is
    // (400 - 50, 300 + 75) = (350, 375). Without a copy the finger itself cuts.
    engine::Sprite* copy = getDropingView();
    if (!copy)
        return location;
    const engine::Size size = copy->getContentSize();
    return {location.x - 0.5f * size.width * copy->getScaleX(), location.y + 0.5f * size.height * copy->getScaleY()};
}

// Works out the line to be cut from the state of the pieces, so there is no line counter to keep
// in step. Null means that no cut is left.
engine::Node* MakeSauceCutView::activeLine()
{
    if (isSideView()) {
        engine::Node* first = part("icon1");
        engine::Node* second = part("icon2");
        // Side view: icon1 at 255 means the first cut is still to be made. Once it is at 254 and
        // icon2 at 255, the second line is due.
        if (first && first->getOpacity() == kFresh)
            return part("tishi1");
        if (second && second->getOpacity() == kFresh)
            return part("tishi2");
        return nullptr;
    }
    // Top view: the first icon still visible gives the line. With icon1 hidden and icon2 to icon4
    // shown, the result is tishi2.
    for (int n = 1; n <= 4; ++n) {
        engine::Node* icon = part(numbered("icon", n).c_str());
        if (icon && icon->isVisible())
            return part(numbered("tishi", n).c_str());
    }
    return nullptr;
}

void MakeSauceCutView::traceCut(engine::Touch* touch)
{
    engine::Node* line = activeLine();
    if (!line)
        return;
    const engine::Vec2 blade = getBladePoint(touch->getLocation());
    // Only the next checkpoint in the line's order is tried, and at most
    // one is passed per move: a blade swept backwards or across the line
    // does not cut.
    for (engine::Node* checkpoint : line->getChildren()) {
        // Passed checkpoints are skipped, and the break below ends the search at the first open
        // one whether or not it was reached. A line with five checkpoints therefore takes at least
        // five moves.
        if (isPassed(checkpoint))
            continue;
        if (getIsClickNodeRect(checkpoint, blade, kBladeReach))
            checkpoint->setOpacity(kFresh);
        break;
    }
    // An open checkpoint means the cut is unfinished. Progress stays in the opacities, so a child
    // who lifts the finger halfway goes on from there with the next drag.
    for (engine::Node* checkpoint : line->getChildren()) {
        if (!isPassed(checkpoint))
            return;
    }
    // The cut changes the state of a piece at once, so by the next move activeLine has left this
    // line and it cannot be cut twice.
    if (isSideView())
        makeSideCut();
    else
        makeTopCut();
}

void MakeSauceCutView::showSlice(int n)
{
    // Hiding the icon is also what records the cut: activeLine, makeTopCut and the release in
    // onTouchEnded read it.
    showNode(part(numbered("icon", n).c_str()), false);
    showNode(part(numbered("pianying", n).c_str()), true);
    if (engine::Node* slice = part(numbered("pian", n).c_str())) {
        slice->setVisible(true);
        // The place from the scene is kept first; the slice then starts kSliceShift to the left of
        // it and slides back, so that it is seen parting.
        const engine::Vec2 home = slice->getPosition();
        slice->stopAllActions();
        slice->setPosition(home - engine::Vec2(kSliceShift, 0));
        slice->runAction(engine::MoveTo::create(kSliceTime, home));
    }
}

void MakeSauceCutView::scheduleNextLine(engine::Node* done, engine::Node* next)
{
    // The delay runs on the view while the lines belong to a vegetable, so each is held weakly and
    // tested when the time comes. A null next means the last line: the finished one is hidden and
    // nothing follows.
    engine::WeakPtr<engine::Node> doneLine(done);
    engine::WeakPtr<engine::Node> nextLine(next);
    runAction(engine::Sequence::create(engine::DelayTime::create(kNextLineDelay), engine::CallFunc::create([doneLine, nextLine] {
                                           showNode(doneLine.get(), false);
                                           if (engine::Node* line = nextLine.get()) {
                                               line->setOpacity(kFresh);
                                               KeloEffectManager::getInstance()->playBySmallToBig(line);
                                           }
                                       })));
}

void MakeSauceCutView::makeTopCut()
{
    int cut = 4;
    for (int n = 1; n <= 3; ++n) {
        engine::Node* icon = part(numbered("icon", n).c_str());
        if (icon && icon->isVisible()) {
            cut = n;
            break;
        }
    }
    KeloSoundManager::getInstance()->onPlayEffect(kCutSound);
    showSlice(cut);
    // The last cut leaves two pieces, the fourth slice and the remaining end, so the fifth is
    // shown with it.
    if (cut == 4)
        showSlice(5);
    engine::Node* done = part(numbered("tishi", cut).c_str());
    engine::Node* next = cut < 4 ? part(numbered("tishi", cut + 1).c_str()) : nullptr;
    scheduleNextLine(done, next);
}

void MakeSauceCutView::makeSideCut()
{
    engine::Node* first = part("icon1");
    engine::Node* second = part("icon2");
    // First cut: the end piece icon1 hops away upwards. Its 254 makes activeLine go on to the
    // second line.
    if (first && first->getOpacity() == kFresh) {
        KeloSoundManager::getInstance()->onPlayEffect(kCutSound);
        first->setOpacity(kUsed);
        first->runAction(
            engine::JumpTo::create(kEndHopTime, first->getPosition() + engine::Vec2(0, kEndHop), kEndHopHeight, 1));
        scheduleNextLine(part("tishi1"), part("tishi2"));
    } else if (second && second->getOpacity() == kFresh) {
        KeloSoundManager::getInstance()->onPlayEffect(kCutSound);
        // The middle piece itself stays in place. Its mark ends the cutting and makes it open to a
        // tap in onTouchBegan, while the other end, icon3, hops off downwards, with both distance
        // and height negative.
        second->setOpacity(kUsed);
        if (engine::Node* other = part("icon3"))
            other->runAction(engine::JumpTo::create(kEndHopTime, other->getPosition() + engine::Vec2(0, -kEndHop),
                                                    -kEndHopHeight, 1));
        scheduleNextLine(part("tishi2"), nullptr);
    }
}
