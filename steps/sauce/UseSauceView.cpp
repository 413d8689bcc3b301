/*
 * Takes a bowl of noodles through soup, topping and seasoning, then shows Next. onRun builds the
 * scene, resets the dish and enters the first phase after a delay. From there changeStep has the
 * shelf offer its items, the shelf calls addTangAction, addCaiAction or addTiaoLiaoAction when an
 * item reaches the bowl, and these lead back to changeStep with the next phase. The current phase
 * is kept in step_, the chosen numbers in KeloData.
 */
#include "steps/sauce/UseSauceView.h"

#include <string>

#include "app/KeloData.h"
#include "app/KeloReaderManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloSoundManager.h"
#include "interaction/StepEndView.h"
#include "steps/sauce/UseSauceToolView.h"

namespace {

constexpr const char* kPourLoop = "daoyeti.mp3";
constexpr const char* kSprinkleLoop = "daodongxi.mp3";

} // namespace

std::string UseSauceView::getNoodlePicture()
{
    const KeloData* data = KeloData::getInstance();
    // A selected noodle of 2 with a stored getNoodleKouWei of 1 gives "5/mian2_1.png".
    return "5/mian" + std::to_string(data->getSelectNoodle()) + "_" + std::to_string(data->getNoodleKouWei()) + ".png";
}

UseSauceView* UseSauceView::create()
{
    return engine::createAutoreleased<UseSauceView>();
}

bool UseSauceView::onRun()
{
    if (engine::Node* background = KeloReaderManager::getNodeFromStudio680_1024("6_bj.csb", ALIGN_CENTER, SCALE_COVER)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("6.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT)) {
        setUINode(ui);
        addChild(ui);
    }
    if (UseSauceToolView* shelf = UseSauceToolView::create()) {
        toolView_ = shelf;
        // The shelf has to be a direct child of this view: it finds the view through getParent,
        // and without it no item could be used on the bowl.
        addChild(shelf);
    }
    if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
        bar->setNextVisible(false);

    // The soup stays transparent until addTangAction fades it in.
    if (engine::Node* soup = content("panzi/tang"))
        soup->setOpacity(0);
    KeloData* data = KeloData::getInstance();
    if (auto* noodles = dynamic_cast<engine::Sprite*>(content("panzi/mian")))
        noodles->setTexture(getNoodlePicture());
    // A new dish starts without a topping or a seasoning.
    data->setNoodleCai(0);
    data->setNoodleTiaoLiao(0);
    addNoodleCai(false);
    addNoodleTiaoLiao(false);

    runAction(engine::Sequence::create(engine::DelayTime::create(kStartDelay),
                                       engine::CallFunc::create([this] { changeStep(SAUCE_STEP_TANG); })));
    return true;
}

void UseSauceView::changeStep(USE_SAUCE_STEP step)
{
    // Asking again for the current phase does nothing, so its items are not brought in twice. No
    // order is enforced here: a different phase, even an earlier one, is entered at once, so the
    // callers keep the sequence.
    if (step == step_)
        return;
    step_ = step;
    UseSauceToolView* shelf = toolView_.get();
    switch (step) {
    case SAUCE_STEP_TANG:
        if (shelf)
            shelf->addTang();
        break;
    case SAUCE_STEP_CAI:
        if (shelf)
            shelf->addCai();
        break;
    case SAUCE_STEP_TIAOLIAO:
        if (shelf)
            shelf->addTiaoLiao();
        break;
    case SAUCE_STEP_END:
        if (StepEndView* balloons = StepEndView::create())
            addChild(balloons);
        if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
            bar->setNextVisible(true);
        break;
    default:
        break;
    }
}

void UseSauceView::playBowlAnimation(const std::string& file, const char* soundLoop, USE_SAUCE_STEP next)
{
    engine::Node* ui = getUINode();
    engine::Node* animation = KeloReaderManager::getActionNodeFromStudio(file, ALIGN_NONE, SCALE_NONE, false);
    if (!ui || !animation) {
        engine::log("use sauce: no animation %s", file.c_str());
        // With nothing to play there is nothing to wait for, so the next phase starts at once and
        // the dish can still be finished.
        changeStep(next);
        return;
    }
    ui->addChild(animation);
    // The call-back runs long after this method has returned, so it captures its own copy of the
    // name.
    std::string loop = soundLoop;
    // The animation node runs the sequence, so it is alive when the last
    // call-back removes it; the view outlives its own children.
    engine::Node* played = animation;
    animation->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kPourTime),
         engine::CallFunc::create([loop] { KeloSoundManager::getInstance()->onStopLoopEffect(loop); }),
         engine::DelayTime::create(kSettleTime), engine::CallFunc::create([this, played, next] {
             // The phase changes before the node is removed. Removal can free the node together
             // with its sequence and the values captured here, so nothing may use them afterwards.
             changeStep(next);
             played->removeFromParent();
         })}));
}

void UseSauceView::addTangAction()
{
    KeloSoundManager::getInstance()->onPlayLoopEffect(kPourLoop);
    // The fade lasts kPourTime, the same time after which playBowlAnimation stops the loop, so the
    // soup is fully visible as the pouring sound ends. The toppings follow kSettleTime later.
    if (engine::Node* soup = content("panzi/tang"))
        soup->runAction(engine::FadeTo::create(kPourTime, 255));
    playBowlAnimation("6_tang_animate.csb", kPourLoop, SAUCE_STEP_CAI);
}

void UseSauceView::addCaiAction()
{
    addNoodleCai(false);
    engine::Node* topping = content("panzi/cai");
    if (!topping) {
        changeStep(SAUCE_STEP_TIAOLIAO);
        return;
    }
    // The final place is read first; the topping is then shifted by kToppingDrop and moves back to
    // it. No bowl animation plays here, so the end of this move is what starts the seasoning
    // phase.
    engine::Vec2 place = topping->getPosition();
    topping->setPosition(place.x, place.y + kToppingDrop);
    topping->runAction(engine::Sequence::create(engine::MoveTo::create(kToppingTime, place),
                                                engine::CallFunc::create([this] { changeStep(SAUCE_STEP_TIAOLIAO); })));
}

void UseSauceView::addTiaoLiaoAction()
{
    KeloSoundManager::getInstance()->onPlayLoopEffect(kSprinkleLoop);
    addNoodleTiaoLiao(false);
    if (engine::Node* seasoning = content("panzi/tiaoliao")) {
        // Taking the front of an empty list is undefined, so a seasoning node without children
        // gets no fade. The animation below does not depend on it and still carries the step on.
        if (!seasoning->getChildren().empty()) {
            engine::Node* picture = seasoning->getChildren().front();
            picture->setOpacity(0);
            picture->runAction(engine::FadeTo::create(kPourTime, 255));
        }
    }
    // The shelf has already stored the number, so a seasoning of 2 plays
    // "6_tiaoliao_animate2.csb".
    playBowlAnimation("6_tiaoliao_animate" + std::to_string(KeloData::getInstance()->getNoodleTiaoLiao()) + ".csb",
                      kSprinkleLoop, SAUCE_STEP_END);
}
