/*
 * Runs the cooking as a chain of steps held in step_. changeStep opens a step by offering a
 * utensil, showing the seasoning shelf or pointing at the gas switch; the child's drop or tap then
 * calls the matching action here, which animates the pot and calls changeStep for the next one.
 * The order is water, gas on, noodles, ladle, oil, salt, seasoning, gas off, end. The pot's nodes
 * stay in place throughout and are shown or hidden mostly by opacity. Looping sounds must be
 * stopped by the name they were started with.
 */
#include "steps/noodle/CookNoodleView.h"

#include <string>

#include "app/KeloData.h"
#include "app/KeloReaderManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloHeadManager.h"
#include "framework/KeloSoundManager.h"
#include "interaction/StepEndView.h"
#include "steps/noodle/CookNoodleTool2View.h"
#include "steps/noodle/CookNoodleToolView.h"

namespace {

constexpr const char* kStoveName = "zaoju";
constexpr const char* kSwitchName = "kaiguan";

// Loops, stopped by name, and sounds played once.
constexpr const char* kPourWaterLoop = "daoshui.mp3";
constexpr const char* kGasLoop = "meiqi.mp3";
constexpr const char* kBoilLoop = "kaishui.mp3";
constexpr const char* kStirLoop = "guochan.mp3";
constexpr const char* kPourOilLoop = "daoyeti.mp3";
constexpr const char* kIgnitionSound = "dahuo.mp3";
constexpr const char* kSaltSound = "sayan.mp3";
constexpr const char* kGasOffSound = "guanhuo.mp3";

// How long the pot takes to change, in seconds.
constexpr float kFillTime = 2;
constexpr float kSwitchTurnTime = 0.5f;
// The angle with the gas on; addGuanAction turns the switch back to 0.
constexpr float kSwitchOnAngle = 90;

// The noodles as they lie in the pot; plateNoodles gives the same choice as it lies on the plate.
std::string potNoodles()
{
    return "3/mian_guo" + std::to_string(KeloData::getInstance()->getSelectNoodle()) + ".png";
}

std::string plateNoodles()
{
    return "3/mian_pan" + std::to_string(KeloData::getInstance()->getSelectNoodle()) + ".png";
}

// Null, or a node that is not a sprite, is passed over, so content() can be handed in directly.
void setPicture(engine::Node* node, const std::string& file)
{
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
        sprite->setTexture(file);
}

KeloSoundManager* sound()
{
    return KeloSoundManager::getInstance();
}

engine::CallFunc* call(std::function<void()> function)
{
    return engine::CallFunc::create(std::move(function));
}

} // namespace

CookNoodleView* CookNoodleView::create()
{
    return engine::createAutoreleased<CookNoodleView>();
}

// COOKNOODLE_START has no work of its own; it only differs from the first real step, so that
// changeStep does not take that one for a repeat.
CookNoodleView::CookNoodleView() : step_(COOKNOODLE_START) {}

// Looks among the direct children of the UI node only, which is why getSwitch goes through the
// stove to reach the switch.
engine::Node* CookNoodleView::content(const char* name)
{
    engine::Node* ui = getUINode();
    return ui ? ui->getChildByName(name) : nullptr;
}

engine::Node* CookNoodleView::getSwitch()
{
    engine::Node* stove = content(kStoveName);
    return stove ? stove->getChildByName(kSwitchName) : nullptr;
}

bool CookNoodleView::onRun()
{
    if (engine::Node* background = KeloReaderManager::getNodeFromStudio680_1024("4_bj.csb", ALIGN_CENTER, SCALE_COVER)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("4.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT)) {
        setUINode(ui);
        addChild(ui);
    }
    // The targets stay invisible until something lands in them, but take
    // drops all the same.
    for (const char* target : {"shui", "jiaobanshui", "tiaoliao"}) {
        if (engine::Node* node = content(target))
            node->setOpacity(1);
    }
    for (const char* hidden : {"reshui", "huo"}) {
        if (engine::Node* node = content(hidden))
            node->setVisible(false);
    }
    // Bubbles and steam come and go with the boiling water.
    if (engine::Node* boiling = content("reshui"))
        boiling->setCascadeOpacityEnabled(true);
    // "mian_qian" is the target for the plate, so it too stays visible at opacity 1 rather than
    // being hidden.
    for (const char* noodles : {"mian_qian", "mian_hou"}) {
        if (engine::Node* node = content(noodles)) {
            setPicture(node, potNoodles());
            node->setOpacity(1);
        }
    }

    // Both shelves are added to this view itself, because they find the pot through their parent.
    // The seasoning shelf stays hidden until its step.
    toolView_ = CookNoodleToolView::create();
    if (toolView_)
        addChild(toolView_);
    tool2View_ = CookNoodleTool2View::create();
    if (tool2View_) {
        addChild(tool2View_);
        tool2View_->setVisible(false);
    }
    // The next button comes back in COOKNOODLE_END, so the child cannot leave the dish half cooked
    // with it.
    if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
        bar->setNextVisible(false);

    if (engine::Node* ui = getUINode())
        ui->runAction(engine::Sequence::create(engine::DelayTime::create(kStartDelay),
                                               call([this] { changeStep(COOKNOODLE_SHUI); })));
    return true;
}

void CookNoodleView::changeStep(COOKNOODLE_STEP step)
{
    // Asking for the current step again does nothing, so a utensil is not offered twice.
    if (step == step_)
        return;
    step_ = step;
    switch (step) {
    case COOKNOODLE_SHUI:
        if (toolView_)
            toolView_->addShui();
        break;
    // Both steps wait for a tap on the same switch; onTouchBegan uses step_ to tell lighting from
    // turning off.
    case COOKNOODLE_KAI:
    case COOKNOODLE_GUAN:
        if (engine::Node* gas = getSwitch())
            KeloHeadManager::getInstance()->addClickHead(gas, HEAD_CENTER);
        break;
    case COOKNOODLE_MIAN:
        if (toolView_)
            toolView_->addMian();
        break;
    case COOKNOODLE_SHAOZI:
        if (toolView_)
            toolView_->addShaoZi();
        break;
    case COOKNOODLE_YOU:
        if (toolView_)
            toolView_->addYou();
        break;
    case COOKNOODLE_YAN:
        if (toolView_)
            toolView_->addYan();
        break;
    case COOKNOODLE_TIAOLIAO:
        if (tool2View_) {
            // Shown before it slides in, since onRun left it hidden.
            tool2View_->setVisible(true);
            tool2View_->addCome();
        }
        break;
    case COOKNOODLE_END:
        if (StepEndView* balloons = StepEndView::create())
            addChild(balloons);
        if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
            bar->setNextVisible(true);
        break;
    default:
        break;
    }
}

// --- The gas switch ---------------------------------------------------------------

bool CookNoodleView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    setClickNode(nullptr);
    if (getIsClose())
        return false;
    engine::Node* gas = getSwitch();
    if (!getIsClickNodeRect(gas, touch->getLocation(), kSwitchTouchSize))
        return false;
    // The switch's opacity doubles as its state. It changes as the finger lands, so a second touch
    // during the same step matches neither branch and cannot run the action twice.
    if (gas->getOpacity() == kSwitchOff && step_ == COOKNOODLE_KAI) {
        KeloHeadManager::getInstance()->removeClickHead();
        gas->setOpacity(kSwitchOn);
        setClickNode(gas);
        return true;
    }
    if (gas->getOpacity() != kSwitchOff && step_ == COOKNOODLE_GUAN) {
        KeloHeadManager::getInstance()->removeClickHead();
        gas->setOpacity(kSwitchOff);
        setClickNode(gas);
        return true;
    }
    return false;
}

void CookNoodleView::onTouchEnded(engine::Touch*, engine::Event*)
{
    engine::Node* clicked = getClickNode();
    if (!clicked || clicked->getName() != kSwitchName)
        return;
    setClickNode(nullptr);
    // step_ is still the step the touch began in, because it changes only after the action started
    // here has played.
    if (step_ == COOKNOODLE_KAI)
        addKaiAction();
    else if (step_ == COOKNOODLE_GUAN)
        addGuanAction();
}

// --- Steps -------------------------------------------------------------------------

engine::Node* CookNoodleView::addTimeline(const std::string& file, bool loop)
{
    // Gives null when the animation or the UI node is missing. Callers whose next step hangs on
    // the timeline then move on at once, so the game does not get stuck. A timeline that was added
    // is a child of the UI node, and the caller has to remove it.
    engine::Node* timeline = KeloReaderManager::getActionNodeFromStudio(file, ALIGN_NONE, SCALE_NONE, loop);
    engine::Node* ui = getUINode();
    if (!timeline || !ui) {
        engine::log("cook noodle: no animation %s", file.c_str());
        return nullptr;
    }
    ui->addChild(timeline);
    return timeline;
}

// The pouring sound stops at 1.5 s and the step changes at 2 s, just as the water has faded in
// fully. RemoveSelf stands last, so that the timeline leaves only after its calls have been made.
void CookNoodleView::addShuiAction()
{
    sound()->onPlayLoopEffect(kPourWaterLoop);
    if (engine::Node* water = content("shui"))
        water->runAction(engine::FadeTo::create(kFillTime, 255));
    auto next = [this] { changeStep(COOKNOODLE_KAI); };
    if (engine::Node* timeline = addTimeline("4_shui_animate.csb", false)) {
        timeline->runAction(engine::Sequence::create({
            engine::DelayTime::create(1.5f),
            call([] { sound()->onStopLoopEffect(kPourWaterLoop); }),
            engine::DelayTime::create(0.5f),
            call(next),
            engine::RemoveSelf::create(),
        }));
    } else {
        sound()->onStopLoopEffect(kPourWaterLoop);
        next();
    }
}

void CookNoodleView::addKaiAction()
{
    sound()->onPlayEffect(kIgnitionSound);
    sound()->onPlayLoopEffect(kGasLoop);
    if (engine::Node* flame = content("huo"))
        flame->setVisible(true);
    if (engine::Node* gas = getSwitch())
        gas->runAction(engine::RotateTo::create(kSwitchTurnTime, kSwitchOnAngle));
    engine::Node* boiling = content("reshui");
    // Used both as the end of the fade and directly when there is no "reshui" node, so the noodles
    // are offered either way.
    auto boiled = [this] {
        if (engine::Node* water = content("reshui")) {
            for (engine::Node* bubble : water->getChildren())
                bubble->setVisible(true);
        }
        sound()->onPlayLoopEffect(kBoilLoop);
        changeStep(COOKNOODLE_MIAN);
    };
    if (!boiling) {
        boiled();
        return;
    }
    // Bubbles are held back while the water fades in over 2 s, and boiled shows them together with
    // the boiling sound.
    for (engine::Node* bubble : boiling->getChildren())
        bubble->setVisible(false);
    boiling->setVisible(true);
    // Starts the fade from almost nothing, whatever opacity the layout gave the node.
    boiling->setOpacity(1);
    boiling->runAction(engine::Sequence::create(engine::FadeTo::create(kFillTime, 255), call(boiled)));
}

void CookNoodleView::addMianAvtion()
{
    if (engine::Node* front = content("mian_qian")) {
        setPicture(front, potNoodles());
        // The callback holds a counted reference, so the node is still there when the second has
        // passed.
        engine::RefPtr<engine::Node> shown(front);
        front->runAction(
            engine::Sequence::create(engine::DelayTime::create(1), call([shown] { shown->setOpacity(255); })));
    }
    // Only the picture is set; these noodles stay at opacity 1 until the ladle brings them up.
    setPicture(content("mian_hou"), potNoodles());
    auto next = [this] { changeStep(COOKNOODLE_SHAOZI); };
    engine::Node* timeline = addTimeline("4_mian_animate.csb", false);
    if (!timeline) {
        next();
        return;
    }
    if (engine::Node* plate = timeline->getChildByName("mian")) {
        // The noodles come and go with the plate that carries them.
        plate->setCascadeOpacityEnabled(true);
        // The plate and the noodles on it share the name "mian", hence the lookup inside the
        // plate.
        setPicture(plate->getChildByName("mian"), plateNoodles());
    }
    // The step changes at 1.5 s, half a second after the front noodles have appeared in the pot.
    timeline->runAction(
        engine::Sequence::create({engine::DelayTime::create(1.5f), call(next), engine::RemoveSelf::create()}));
}

// Stirring swaps the two noodle pictures over 2 s: the front one fades out while the back one
// fades in. Swirl, sound and timeline run for the same 2 s, after which the ladle's step gives way
// to the oil.
void CookNoodleView::addShaoZiAction()
{
    sound()->onPlayLoopEffect(kStirLoop);
    if (engine::Node* swirl = content("jiaobanshui")) {
        swirl->setOpacity(255);
        engine::RefPtr<engine::Node> still(swirl);
        swirl->runAction(engine::Sequence::create(engine::DelayTime::create(kFillTime), call([still] {
                                                      sound()->onStopLoopEffect(kStirLoop);
                                                      // Back to 1 and not 0, the same almost invisible
                                                      // state that onRun gave it.
                                                      still->setOpacity(1);
                                                  })));
    }
    if (engine::Node* front = content("mian_qian"))
        front->runAction(engine::FadeTo::create(kFillTime, 0));
    if (engine::Node* back = content("mian_hou"))
        back->runAction(engine::FadeTo::create(kFillTime, 255));
    auto next = [this] { changeStep(COOKNOODLE_YOU); };
    // Loops, because its length is set by the 2 s delay below and not by the animation itself.
    if (engine::Node* timeline = addTimeline("4_shaozi_animate.csb", true))
        timeline->runAction(
            engine::Sequence::create({engine::DelayTime::create(2), call(next), engine::RemoveSelf::create()}));
    else
        next();
}

void CookNoodleView::addYouAction()
{
    sound()->onPlayLoopEffect(kPourOilLoop);
    auto next = [this] { changeStep(COOKNOODLE_YAN); };
    if (engine::Node* timeline = addTimeline("4_you_animate.csb", false)) {
        // Timed like the water: the sound ends at 1.5 s, the next step comes at 2 s.
        timeline->runAction(engine::Sequence::create({
            engine::DelayTime::create(1.5f),
            call([] { sound()->onStopLoopEffect(kPourOilLoop); }),
            engine::DelayTime::create(0.5f),
            call(next),
            engine::RemoveSelf::create(),
        }));
    } else {
        sound()->onStopLoopEffect(kPourOilLoop);
        next();
    }
}

// The salt sound plays once, so nothing has to be stopped; the looping animation is cut off after
// 1.5 s.
void CookNoodleView::addYanAction()
{
    sound()->onPlayEffect(kSaltSound);
    auto next = [this] { changeStep(COOKNOODLE_TIAOLIAO); };
    if (engine::Node* timeline = addTimeline("4_yan_animate.csb", true))
        timeline->runAction(
            engine::Sequence::create({engine::DelayTime::create(1.5f), call(next), engine::RemoveSelf::create()}));
    else
        next();
}

void CookNoodleView::addTiaoLiaoAction()
{
    if (tool2View_)
        tool2View_->setVisible(false);
    // Stored by the shelf just before this call. Flavour 3 leads to "3/tiaowei3.png" and
    // "4_tiaoliao_animate3.csb".
    const int flavour = KeloData::getInstance()->getNoodleKouWei();
    auto next = [this] { changeStep(COOKNOODLE_GUAN); };
    if (engine::Node* seasoning = content("tiaoliao")) {
        setPicture(seasoning, "3/tiaowei" + std::to_string(flavour) + ".png");
        // The seasoning drives the step here, not the timeline: 2 s of fading in and 2 s of rest
        // make 4 s before the switch is pointed at. The timeline is gone after the first 2 s.
        seasoning->runAction(engine::Sequence::create(
            {engine::FadeTo::create(kFillTime, 255), engine::DelayTime::create(kFillTime), call(next)}));
    } else {
        next();
    }
    if (engine::Node* timeline = addTimeline("4_tiaoliao_animate" + std::to_string(flavour) + ".csb", false))
        timeline->runAction(engine::Sequence::create(engine::DelayTime::create(kFillTime), engine::RemoveSelf::create()));
}

void CookNoodleView::addGuanAction()
{
    sound()->onPlayEffect(kGasOffSound);
    // Ends the two loops that lighting the gas had started; they run through all the steps in
    // between.
    sound()->onStopLoopEffect(kGasLoop);
    sound()->onStopLoopEffect(kBoilLoop);
    if (engine::Node* flame = content("huo"))
        flame->setVisible(false);
    if (engine::Node* boiling = content("reshui"))
        boiling->runAction(engine::FadeTo::create(kFillTime, 0));
    auto done = [this] { changeStep(COOKNOODLE_END); };
    // The end comes when the switch has turned back, after 0.5 s, while the boiling water is still
    // fading out over its 2 s.
    if (engine::Node* gas = getSwitch())
        gas->runAction(engine::Sequence::create(engine::RotateTo::create(kSwitchTurnTime, 0), call(done)));
    else
        done();
}
