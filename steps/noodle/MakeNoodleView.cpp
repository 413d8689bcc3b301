/*
 * Takes the child through a chain of steps held in step_: a drag, a tap on a switch and a timed
 * run of the machine. The drag ends in onTouchMoved(), which moves step_ on by itself; the tap
 * ends in onTouchEnded(), which hands over to addMianTiaoAction(), and the dough's own movement
 * there reaches the last step. The noodle kind is read from KeloData, where the selection view
 * stores it, and must be set before onRun(), since it picks the machine's face as well as the
 * noodle animation.
 */
#include "steps/noodle/MakeNoodleView.h"

#include <string>

#include "app/KeloData.h"
#include "app/KeloReaderManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/WeakPtr.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloEffectManager.h"
#include "framework/KeloHeadManager.h"
#include "framework/KeloSoundManager.h"
#include "interaction/StepEndView.h"

namespace {
// The dough exists twice in the scene: the ball that is dragged, and a second one already in its
// place in the machine, which is made visible at the drop.
constexpr const char* kDoughName = "miantuan";
constexpr const char* kDoughInMachineName = "miantuan_jiqi";
constexpr const char* kMachineName = "jiqi";
constexpr const char* kSwitchSound = "kaiguan.mp3";
constexpr const char* kMachineSound = "miantiaoji.mp3";
} // namespace

MakeNoodleView* MakeNoodleView::create()
{
    return engine::createAutoreleased<MakeNoodleView>();
}

MakeNoodleView::MakeNoodleView() : step_(MAKE_NOODLE_START) {}

engine::Node* MakeNoodleView::content(const char* name) const
{
    engine::Node* ui = const_cast<MakeNoodleView*>(this)->getUINode();
    return ui ? ui->getChildByName(name) : nullptr;
}

// Searches one level below the machine group. The switch's two states "on" and "off" are separate
// nodes there, and one is hidden while the other shows.
engine::Node* MakeNoodleView::machinePart(const char* name) const
{
    engine::Node* machine = content(kMachineName);
    return machine ? machine->getChildByName(name) : nullptr;
}

bool MakeNoodleView::onRun()
{
    if (engine::Node* background = KeloReaderManager::getNodeFromStudio680_1024("2_bj.csb", ALIGN_CENTER, SCALE_COVER)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("2.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT)) {
        setUINode(ui);
        addChild(ui);
    }
    if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
        bar->setNextVisible(false);
    // The switch starts in its off state; onTouchEnded() swaps the two nodes.
    if (engine::Node* on = machinePart("on"))
        on->setVisible(false);
    // Invisible, but the dough can be dropped on it.
    if (engine::Node* target = content(kDoughInMachineName))
        target->setOpacity(1);
    const int kind = KeloData::getInstance()->getSelectNoodle();
    // The faces share the name "jiqi" with their group and differ by tag. For kind 2 the face with
    // tag 2 is shown and the others are hidden. The name check leaves the switch nodes as they
    // are.
    if (engine::Node* machine = content(kMachineName)) {
        for (engine::Node* face : machine->getChildren())
            if (face->getName() == kMachineName)
                face->setVisible(face->getTag() == kind);
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kStartDelay),
                                       engine::CallFunc::create([this] { changeStep(MAKE_NOODLE_MIANTUAN); })));
    return true;
}

void MakeNoodleView::changeStep(MAKE_NOODLE_STEP step)
{
    // Keeps a repeated call from adding a second hint or a second StepEndView.
    if (step == step_)
        return;
    step_ = step;
    KeloHeadManager* heads = KeloHeadManager::getInstance();
    switch (step) {
    case MAKE_NOODLE_MIANTUAN: {
        engine::Node* dough = content(kDoughName);
        engine::Node* target = content(kDoughInMachineName);
        if (dough && target)
            heads->addMoveHead(dough, target);
        break;
    }
    // The hint sits on the off switch, the same node that onTouchBegan() tests in this step.
    case MAKE_NOODLE_KAIGUAN:
        if (engine::Node* off = machinePart("off"))
            heads->addClickHead(off, HEAD_CENTER);
        break;
    case MAKE_NOODLE_END:
        if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
            bar->setNextVisible(true);
        if (StepEndView* balloons = StepEndView::create())
            addChild(balloons);
        break;
    default:
        break;
    }
}

bool MakeNoodleView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // onTouchEnded() treats a stored click node as a tap on the switch, so each touch has to start
    // without one.
    setClickNode(nullptr);
    if (getIsClose())
        return false;
    const engine::Vec2 at = touch->getLocation();
    // The step decides what can be touched: the dough before the drop, the switch after it. During
    // the opening pause and at the end the touch is refused.
    if (step_ == MAKE_NOODLE_MIANTUAN) {
        engine::Node* dough = content(kDoughName);
        if (getIsClickNode(dough, at)) {
            KeloHeadManager::getInstance()->removeMoveHead(MOVEHEAD_REMOVE);
            setDropNode(dough);
            onDropBegin(touch, "", false, false);
            return true;
        }
    }
    if (step_ == MAKE_NOODLE_KAIGUAN) {
        engine::Node* off = machinePart("off");
        if (getIsClickNode(off, at)) {
            // The click is heard on the press, but the switch changes and the machine starts on
            // the release.
            KeloSoundManager::getInstance()->onPlayEffect(kSwitchSound);
            KeloHeadManager::getInstance()->removeClickHead();
            setClickNode(off);
            return true;
        }
    }
    return false;
}

void MakeNoodleView::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    engine::Node* dropped = getDropNode();
    engine::Sprite* copy = getDropingView();
    // Once the dough has landed its dragged copy is hidden, so further moves of the same touch
    // cannot drop it a second time.
    if (!dropped || !copy || !copy->isVisible())
        return;
    engine::Node* target = content(kDoughInMachineName);
    if (dropped->getName() == kDoughName && getIsClickNode(target, touch->getLocation())) {
        // The dough falls into the machine.
        const engine::Vec2 place = target->getPosition();
        // The final place has to be read before the node is lifted. It starts kDropHeight above,
        // so a place at y 600 would mean a start at 700, and falls back within 0.5 s.
        target->setPosition({place.x, place.y + kDropHeight});
        target->runAction(engine::MoveTo::create(0.5f, place));
        target->setOpacity(255);
        KeloEffectManager::getInstance()->addDressUpPar(target);
        dropped->setOpacity(0);
        copy->setVisible(false);
        // The step changes while the finger is still down, so the hand is already on the switch
        // before the drag is released.
        changeStep(MAKE_NOODLE_KAIGUAN);
    }
    onDropMove(touch);
}

void MakeNoodleView::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (getDropNode())
        onDropEnd(touch);
    engine::Node* off = getClickNode();
    if (!off)
        return;
    // Reached only when the touch began on the switch. Where the finger lifts is not tested.
    off->setVisible(false);
    if (engine::Node* on = machinePart("on"))
        on->setVisible(true);
    addMianTiaoAction();
}

void MakeNoodleView::addMianTiaoAction()
{
    KeloSoundManager::getInstance()->onPlayLoopEffect(kMachineSound);
    if (engine::Node* dough = content(kDoughInMachineName)) {
        // The dough sinks straight down, keeping its x, and this movement is also the clock for
        // the machine: when its 3 s are over the sound stops and the last step begins.
        dough->runAction(engine::Sequence::create(
            engine::MoveTo::create(kRunSeconds, engine::Vec2(dough->getPositionX(), kSinkY)),
            engine::CallFunc::create([self = engine::WeakPtr<MakeNoodleView>(this)] {
                // Comes before the check of the view, so the looping sound is stopped even if the
                // view has gone by then.
                KeloSoundManager::getInstance()->onStopLoopEffect(kMachineSound);
                if (MakeNoodleView* view = self.get())
                    view->changeStep(MAKE_NOODLE_END);
            })));
    } else {
        engine::log("make noodle: no dough in the machine");
    }
    // Kind 3, for example, plays "2_3_animate.csb". The end of the step does not depend on this
    // animation: if it fails to load, the dough still sinks and the step still finishes. Once
    // added, it is not removed here, so the noodles stay in view.
    const std::string timeline = "2_" + std::to_string(KeloData::getInstance()->getSelectNoodle()) + "_animate.csb";
    engine::Node* noodles = KeloReaderManager::getActionNodeFromStudio(timeline, ALIGN_NONE, SCALE_NONE, false);
    engine::Node* ui = getUINode();
    if (noodles && ui)
        ui->addChild(noodles);
}
