/*
 * Drives the frying as a chain of phases, with step as the shared state. changeStep stores a phase
 * and asks for one thing, either a tap on the switch or an item from the shelf. That tap or
 * delivery starts one of the action methods, which plays its sounds and movement and, when its
 * timed sequence ends, calls changeStep with the phase that follows. The order of the recipe is
 * thus spread over the action methods, each naming its own successor. Some loop sounds outlast the
 * method that starts them and are stopped by a later one.
 */
#include "steps/sauce/MakeSauceBurnView.h"

#include "app/KeloReaderManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/events/Touch.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloHeadManager.h"
#include "framework/KeloSoundManager.h"
#include "interaction/StepEndView.h"
#include "steps/sauce/MakeSauceBurnToolView.h"

namespace {
constexpr const char* kFlame = "huo";
constexpr const char* kSteam = "reqi";
constexpr const char* kPan = "guo";
constexpr const char* kSwitch = "kaiguan";

constexpr const char* kIgniteSound = "dahuo.mp3";
constexpr const char* kGasLoop = "meiqi.mp3";
constexpr const char* kOffSound = "guanhuo.mp3";
constexpr const char* kSizzleLoop = "youkaiguo.mp3";
constexpr const char* kPourLoop = "daoyeti.mp3";
constexpr const char* kSaltSound = "sayan.mp3";
constexpr const char* kStirLoop = "guochan.mp3";

constexpr float kPourTime = 1.5f;
constexpr float kPourSettle = 0.5f;
constexpr float kSaltTime = 1.5f;
constexpr float kStirStage = 0.5f;
constexpr float kStirTime = 2.0f;

// Nodes of the pan that stand empty-looking but hit-testable at first.
constexpr const char* kPanContents[] = {"you", "yangcong", "xihongshi", "jiangyou", "jiaoban1", "jiaoban2", "jiaoban3"};

KeloSoundManager* sound()
{
    return KeloSoundManager::getInstance();
}
} // namespace

MakeSauceBurnView* MakeSauceBurnView::create()
{
    return engine::createAutoreleased<MakeSauceBurnView>();
}

MakeSauceBurnView::MakeSauceBurnView() : step(BURN_STEP_START) {}

engine::Node* MakeSauceBurnView::content(const char* name)
{
    engine::Node* ui = getUINode();
    return ui ? ui->getChildByName(name) : nullptr;
}

// The switch is a child of the pan node, one level below what content() reaches, so it needs its
// own lookup.
engine::Node* MakeSauceBurnView::kaiguan()
{
    engine::Node* pan = content(kPan);
    return pan ? pan->getChildByName(kSwitch) : nullptr;
}

bool MakeSauceBurnView::onRun()
{
    if (engine::Node* background = KeloReaderManager::getNodeFromStudio680_1024(kBackgroundFile, ALIGN_CENTER, SCALE_COVER)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024(kPanFile, ALIGN_BOTTOM_CENTER, SCALE_FIT)) {
        setUINode(ui);
        addChild(ui);
    }
    // These two are hidden outright, unlike the pan contents below, because no item has them as
    // its drop target.
    for (const char* name : {kFlame, kSteam})
        if (engine::Node* node = content(name))
            node->setVisible(false);
    if (MakeSauceBurnToolView* shelf = MakeSauceBurnToolView::create()) {
        toolView = shelf;
        addChild(shelf);
    }
    // Opacity 1 is also the starting point of the later fades, which raise oil, soy sauce and the
    // three sauce stages to 255.
    for (const char* name : kPanContents)
        if (engine::Node* node = content(name))
            node->setOpacity(1);
    // Until this fires step is still BURN_STEP_START, so a tap on the switch in the first half
    // second is refused by onTouchBegan. The sequence runs on the view itself, which is why it
    // captures plain this, while the callbacks run on other nodes hold a WeakPtr.
    runAction(engine::Sequence::create(engine::DelayTime::create(kStartDelay),
                                       engine::CallFunc::create([this] { changeStep(BURN_STEP_KAI); })));
    return true;
}

void MakeSauceBurnView::changeStep(MAKE_SAUCE_BURN_STEP next)
{
    // Keeps a repeated call from offering the same item twice or adding a second celebration.
    if (next == step)
        return;
    // Stored before the shelf is called, so whatever reads getStep() during the offer sees the new
    // phase.
    step = next;
    MakeSauceBurnToolView* shelf = toolView.get();
    switch (next) {
    case BURN_STEP_KAI:
    case BURN_STEP_GUAN:
        // Both switch phases show the same hint; which way the switch turns is decided later, from
        // step, in onTouchEnded.
        if (engine::Node* knob = kaiguan())
            KeloHeadManager::getInstance()->addClickHead(knob, HEAD_CENTER);
        break;
    case BURN_STEP_YOU:
        if (shelf)
            shelf->addYou();
        break;
    case BURN_STEP_YANGCONG:
        if (shelf)
            shelf->addYangCong();
        break;
    case BURN_STEP_XIHONGSHI:
        if (shelf)
            shelf->addXiHongShi();
        break;
    case BURN_STEP_YAN:
        if (shelf)
            shelf->addYan();
        break;
    case BURN_STEP_JIANGYOU:
        if (shelf)
            shelf->addJiangYou();
        break;
    case BURN_STEP_SHAOZI:
        if (shelf)
            shelf->addShaoZi();
        break;
    case BURN_STEP_END:
        if (StepEndView* cheer = StepEndView::create())
            addChild(cheer);
        if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
            bar->setNextVisible(true);
        break;
    default:
        break;
    }
}

// --- The switch ------------------------------------------------------------------

bool MakeSauceBurnView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    setClickNode(nullptr);
    if (getIsClose())
        return false;
    engine::Node* knob = kaiguan();
    // step stays at BURN_STEP_KAI for the whole 0.5 s turn and changes at its end, so the phase
    // test alone would let a second tap through; the lookup by tag closes that gap.
    if ((step == BURN_STEP_KAI || step == BURN_STEP_GUAN) && knob && !knob->getActionByTag(kSwitchTurnTag) &&
        getIsClickNodeRect(knob, touch->getLocation(), kSwitchReach)) {
        KeloHeadManager::getInstance()->removeClickHead();
        setClickNode(knob);
        return true;
    }
    return false;
}

void MakeSauceBurnView::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (getDropNode())
        onDropMove(touch);
}

void MakeSauceBurnView::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    // onTouchBegan here sets a click node and no drop node, so a plain tap on the switch passes
    // over this.
    if (getDropNode())
        onDropEnd(touch);
    engine::Node* clicked = getClickNode();
    if (!clicked || clicked->getName() != kSwitch)
        return;
    // The press alone has chosen the switch; where the finger lifts is not tested again.
    if (step == BURN_STEP_KAI)
        addKaiAction();
    else if (step == BURN_STEP_GUAN)
        addGuanAction();
}

void MakeSauceBurnView::addKaiAction()
{
    sound()->onPlayEffect(kIgniteSound);
    // The gas is heard through all the cooking phases, until addGuanAction stops this loop.
    sound()->onPlayLoopEffect(kGasLoop);
    if (engine::Node* flame = content(kFlame))
        flame->setVisible(true);
    // 90 is the on position and 0 the off position: angle is a target, not an amount to add.
    turnSwitch(90, BURN_STEP_YOU);
}

void MakeSauceBurnView::addGuanAction()
{
    sound()->onPlayEffect(kOffSound);
    sound()->onStopLoopEffect(kGasLoop);
    if (engine::Node* flame = content(kFlame))
        flame->setVisible(false);
    // The celebration waits for the turn: BURN_STEP_END is entered half a second after the flame
    // has gone.
    turnSwitch(0, BURN_STEP_END);
}

void MakeSauceBurnView::turnSwitch(float angle, MAKE_SAUCE_BURN_STEP next)
{
    engine::Node* knob = kaiguan();
    if (!knob)
        return;
    // The action belongs to the knob and not to the view, so the callback asks whether the view
    // still exists.
    engine::WeakPtr<MakeSauceBurnView> self(this);
    engine::Action* turn =
        engine::Sequence::create(engine::RotateTo::create(kSwitchTurnTime, angle), engine::CallFunc::create([self, next] {
                                     if (MakeSauceBurnView* view = self.get())
                                         view->changeStep(next);
                                 }));
    // The tag sits on the whole sequence, so onTouchBegan finds it from the start of the turn
    // until the callback has run.
    turn->setTag(kSwitchTurnTag);
    knob->runAction(turn);
}

// --- The pan ---------------------------------------------------------------------

engine::Node* MakeSauceBurnView::addAnimation(const char* file, bool loop)
{
    engine::Node* ui = getUINode();
    // Loaded without alignment or scaling of its own: as a child of the UI node it follows the
    // placement that node already has.
    engine::Node* animation = KeloReaderManager::getActionNodeFromStudio(file, ALIGN_NONE, SCALE_NONE, loop);
    if (!ui || !animation) {
        engine::log("burn view: no animation %s", file);
        return nullptr;
    }
    ui->addChild(animation);
    return animation;
}

engine::Node* MakeSauceBurnView::timerFor(engine::Node* animation)
{
    // Without its animation the pan still moves on, on the view's clock.
    return animation ? animation : this;
}

// Timeline: the oil fades in and the pouring sounds for 1.5 s, then 0.5 s of rest, and at 2.0 s
// the steam shows and the onion is offered. The sizzle started here goes on until addShaoZiAction.
void MakeSauceBurnView::addYouAction()
{
    sound()->onPlayLoopEffect(kSizzleLoop);
    sound()->onPlayLoopEffect(kPourLoop);
    if (engine::Node* oil = content("you"))
        oil->runAction(engine::FadeTo::create(kPourTime, 255));
    engine::Node* animation = addAnimation("5_shao_you_animate.csb", false);
    engine::WeakPtr<MakeSauceBurnView> self(this);
    timerFor(animation)->runAction(engine::Sequence::create({
        engine::DelayTime::create(kPourTime),
        engine::CallFunc::create([] { sound()->onStopLoopEffect(kPourLoop); }),
        engine::DelayTime::create(kPourSettle),
        engine::CallFunc::create([self, animation] {
            // The phase moves on before the animation is removed. Removal is the last statement
            // because the running sequence belongs to that very node.
            if (MakeSauceBurnView* view = self.get()) {
                if (engine::Node* steam = view->content(kSteam))
                    steam->setVisible(true);
                view->changeStep(BURN_STEP_YANGCONG);
            }
            // With no animation the sequence ran on the view itself, which has to stay.
            if (animation)
                animation->removeFromParent();
        }),
    }));
}

namespace {
// A piece falls into the pan onto its place, then next runs.
void fallInto(engine::Node* piece, engine::WeakPtr<MakeSauceBurnView> view, MAKE_SAUCE_BURN_STEP next)
{
    if (!piece)
        return;
    // Set at once and not faded, so the piece is fully visible during its fall.
    piece->setOpacity(255);
    // Read before the shift, as this is where the piece must end: a piece resting at y 200 is put
    // at 300 and is back at 200 after half a second.
    const engine::Vec2 place = piece->getPosition();
    piece->setPositionY(place.y + MakeSauceBurnView::kFallHeight);
    piece->runAction(engine::Sequence::create(engine::MoveTo::create(MakeSauceBurnView::kFallTime, place),
                                              engine::CallFunc::create([view, next] {
                                                  if (MakeSauceBurnView* pan = view.get())
                                                      pan->changeStep(next);
                                              })));
}
} // namespace

void MakeSauceBurnView::addYangCongAction()
{
    // The piece doubles as drop target and as the thing that falls, so the node that was nearly
    // invisible until now becomes the onion in the pan.
    fallInto(content("yangcong"), engine::WeakPtr<MakeSauceBurnView>(this), BURN_STEP_XIHONGSHI);
}

void MakeSauceBurnView::addXiHongShiAction()
{
    fallInto(content("xihongshi"), engine::WeakPtr<MakeSauceBurnView>(this), BURN_STEP_YAN);
}

void MakeSauceBurnView::addYanAction()
{
    sound()->onPlayEffect(kSaltSound);
    // Loaded as a loop, so it has no end of its own to wait for; the 1.5 s delay below decides how
    // long the salting lasts.
    engine::Node* animation = addAnimation("5_shao_yan_animate.csb", true);
    engine::WeakPtr<MakeSauceBurnView> self(this);
    timerFor(animation)->runAction(engine::Sequence::create(engine::DelayTime::create(kSaltTime), engine::CallFunc::create([self, animation] {
                                                      if (MakeSauceBurnView* view = self.get())
                                                          view->changeStep(BURN_STEP_JIANGYOU);
                                                      if (animation)
                animation->removeFromParent();
                                                  })));
}

// Keeps the timeline of the oil, 1.5 s of pouring and 0.5 s of rest, but leaves the steam alone,
// which has been visible since the oil.
void MakeSauceBurnView::addJiangYouAction()
{
    sound()->onPlayLoopEffect(kPourLoop);
    if (engine::Node* soy = content("jiangyou"))
        soy->runAction(engine::FadeTo::create(kPourTime, 255));
    engine::Node* animation = addAnimation("5_shao_jiangyou_animate.csb", false);
    engine::WeakPtr<MakeSauceBurnView> self(this);
    timerFor(animation)->runAction(engine::Sequence::create({
        engine::DelayTime::create(kPourTime),
        engine::CallFunc::create([] { sound()->onStopLoopEffect(kPourLoop); }),
        engine::DelayTime::create(kPourSettle),
        engine::CallFunc::create([self, animation] {
            if (MakeSauceBurnView* view = self.get())
                view->changeStep(BURN_STEP_SHAOZI);
            if (animation)
                animation->removeFromParent();
        }),
    }));
}

void MakeSauceBurnView::addShaoZiAction()
{
    // Ends the loop that addYouAction started; stirring takes over as the sound of the pan.
    sound()->onStopLoopEffect(kSizzleLoop);
    sound()->onPlayLoopEffect(kStirLoop);
    // The three sauce pictures fade in one after the other, 0.5 s each: jiaoban1 from 0 to 0.5 s,
    // jiaoban2 from 0.5 to 1.0 s, jiaoban3 from 1.0 to 1.5 s. Earlier ones are not faded out
    // again. A picture absent from the scene is skipped without shifting the others.
    for (int stage = 0; stage < 3; ++stage) {
        engine::Node* sauce = content(stage == 0 ? "jiaoban1" : stage == 1 ? "jiaoban2" : "jiaoban3");
        if (!sauce)
            continue;
        engine::FiniteTimeAction* fade = engine::FadeTo::create(kStirStage, 255);
        sauce->runAction(stage == 0 ? fade
                                    : engine::Sequence::create(engine::DelayTime::create(kStirStage * stage), fade));
    }
    engine::Node* animation = addAnimation("5_shao_shaozi_animate.csb", true);
    engine::WeakPtr<MakeSauceBurnView> self(this);
    // The ladle goes on for 2.0 s, half a second longer than the last fade, so the finished sauce
    // is seen being stirred.
    timerFor(animation)->runAction(engine::Sequence::create(engine::DelayTime::create(kStirTime), engine::CallFunc::create([self, animation] {
                                                      // Outside the test for the view, so the loop sound
                                                      // ends even when the view is already gone.
                                                      sound()->onStopLoopEffect(kStirLoop);
                                                      if (MakeSauceBurnView* view = self.get())
                                                          view->changeStep(BURN_STEP_GUAN);
                                                      if (animation)
                animation->removeFromParent();
                                                  })));
}
