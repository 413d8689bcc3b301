/*
 * Plays the bowl scene from one table, kItems, whose rows say what is dragged, what is then
 * tapped, which layer fills and how long it all takes. step_ picks the row whose item may be
 * lifted. A drag that reaches the bowl calls onDropped(), which shows the held copy; a tap on that
 * copy calls onPour(), which starts sound, layer and animation and queues a timed changeStep() to
 * the row's next. So step_ moves on at the end of a pour, not at the drop. Nodes are looked up by
 * name when needed, and the lookups can give null.
 */
#include "steps/noodle/MakeDoughView.h"

#include <vector>

#include "app/KeloReaderManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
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

// Everything that differs between the six items: the item, its held copy
// over the bowl, the layer of the bowl it fills, and how it pours.
struct MakeDoughView::Item {
    MAKE_DOUGH_STEP step;
    const char* name;      // the draggable item
    const char* held;      // the item held over the bowl, tapped to pour
    const char* layer;     // the layer of the bowl's contents it fills
    const char* animation; // the pouring timeline
    const char* sound;
    bool soundLoops;       // a pouring loop, stopped by name; else one effect
    bool animationLoops;
    float fadeSeconds;     // the layer fades in; 0: it appears at once...
    float layerDelay;      // ...after this pause
    float soundSeconds;    // from the pour until the loop stops
    float afterSound;      // then until the next step
    MAKE_DOUGH_STEP next;
    const char* dragImage; // "" drags the item's own picture
};

namespace {
const char* const kDry = "daodongxi.mp3";
const char* const kWet = "daoshui.mp3";
} // namespace

// Rows stand in step order, so a row's index is its step value minus 2: MAKE_DOUGH_JIDAN is 4 and
// sits at index 2. The add methods further down use these indexes directly, while the order of
// play comes from the next column. Moving or inserting a row therefore means changing those
// methods as well.
const MakeDoughView::Item MakeDoughView::kItems[] = {
    {MAKE_DOUGH_MIANFEN, "mianfen", "mianfen_wan", "mianfen", "1_mianfen_animate.csb", kDry, true, false, 1.5f, 0,
     1.5f, 0.5f, MAKE_DOUGH_SUDA, ""},
    {MAKE_DOUGH_SUDA, "suda", "suda_wan", "suda", "1_suda_animate.csb", kDry, true, false, 1.5f, 0, 1.5f, 0.5f,
     MAKE_DOUGH_JIDAN, ""},
    {MAKE_DOUGH_JIDAN, "jidan", "jidan_wan", "jidan", "1_jidan_animate.csb", "jidanpo.mp3", false, false, 0, 1.0f,
     1.0f, 0, MAKE_DOUGH_NIUNAI, ""},
    {MAKE_DOUGH_NIUNAI, "niunai", "niunai_wan", "niunai", "1_niunai_animate.csb", kWet, true, false, 1.5f, 0, 1.5f,
     0.5f, MAKE_DOUGH_SHUI, ""},
    {MAKE_DOUGH_SHUI, "shui", "shui_wan", "shui", "1_shui_animate.csb", kWet, true, false, 1.5f, 0, 1.5f, 0.5f,
     MAKE_DOUGH_JIAOBAN, ""},
    {MAKE_DOUGH_JIAOBAN, "jiaoban", "jiaoban_wan", "mianhu", "1_jiaoban_animate.csb", "jiaobanji.mp3", true, true,
     1.5f, 0, 2.0f, 0, MAKE_DOUGH_END, MakeDoughView::kMixerCopyImage},
};


MakeDoughView* MakeDoughView::create()
{
    return engine::createAutoreleased<MakeDoughView>();
}

MakeDoughView::MakeDoughView() : step_(MAKE_DOUGH_START) {}

// Gives null for MAKE_DOUGH_START and MAKE_DOUGH_END, which have no row. changeStep() relies on
// that to get past the item branch to its ending.
const MakeDoughView::Item* MakeDoughView::itemForStep(int32_t step)
{
    for (const Item& item : kItems)
        if (item.step == step)
            return &item;
    return nullptr;
}

// Searches the draggable names alone: "suda" finds its row, while the held copy's name "suda_wan"
// gives null.
const MakeDoughView::Item* MakeDoughView::itemNamed(const std::string& name)
{
    for (const Item& item : kItems)
        if (name == item.name)
            return &item;
    return nullptr;
}

// The lookup for taps, the other way round: "suda_wan" finds the row and "suda" gives null.
const MakeDoughView::Item* MakeDoughView::itemHeldNamed(const std::string& name)
{
    for (const Item& item : kItems)
        if (name == item.held)
            return &item;
    return nullptr;
}

engine::Node* MakeDoughView::content(const std::string& name) const
{
    engine::Node* ui = const_cast<MakeDoughView*>(this)->getUINode();
    return ui ? ui->getChildByName(name) : nullptr;
}

engine::Node* MakeDoughView::bowl() const
{
    // The group and the bowl inside it are both called "wan", hence two lookups. The layers are
    // siblings of the inner "wan", not its children.
    engine::Node* group = content("wan");
    return group ? group->getChildByName("wan") : nullptr;
}

engine::Node* MakeDoughView::bowlLayer(const std::string& name) const
{
    engine::Node* group = content("wan");
    return group ? group->getChildByName(name) : nullptr;
}

// --- Building ------------------------------------------------------------------

bool MakeDoughView::onRun()
{
    if (engine::Node* background = KeloReaderManager::getNodeFromStudio680_1024("1_bj.csb", ALIGN_CENTER, SCALE_COVER)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("1.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT)) {
        setUINode(ui);
        addChild(ui);
    }
    // Next waits for the mixer: the whole step is the child's to do.
    if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
        bar->setNextVisible(false);
    for (const Item& item : kItems) {
        // The held copies come with the loaded scene. They wait hidden until onDropped() shows
        // them, and nothing has to be created at the drop.
        if (engine::Node* held = content(item.held))
            held->setVisible(false);
        // Almost transparent, so the bowl starts empty.
        if (engine::Node* layer = bowlLayer(item.layer))
            layer->setOpacity(1);
    }
    // The action runs on this view, so the captured pointer is the very node that carries it.
    // Until it fires, step_ is MAKE_DOUGH_START, which matches no row, and no item can be lifted.
    runAction(engine::Sequence::create(engine::DelayTime::create(kStartDelay),
                                       engine::CallFunc::create([this] { changeStep(MAKE_DOUGH_MIANFEN); })));
    return true;
}

// --- Steps ---------------------------------------------------------------------

void MakeDoughView::changeStep(MAKE_DOUGH_STEP step)
{
    // A repeated call would otherwise add a second hand, or a second StepEndView at the end.
    if (step == step_)
        return;
    // Set before the nodes are looked up, so getStep() gives the new step even when the item or
    // the bowl is missing.
    step_ = step;
    if (const Item* item = itemForStep(step)) {
        engine::Node* node = content(item->name);
        engine::Node* target = bowl();
        if (!node || !target) {
            engine::log("make dough: no \"%s\" or bowl for step %d", item->name, static_cast<int>(step));
            return;
        }
        KeloEffectManager::getInstance()->playShake(node);
        KeloHeadManager::getInstance()->addMoveHead(node, target);
        return;
    }
    if (step == MAKE_DOUGH_END) {
        if (KeloButtonLayer* bar = KeloButtonLayer::getInstance())
            bar->setNextVisible(true);
        if (StepEndView* balloons = StepEndView::create())
            addChild(balloons);
    }
}

// --- Touches -------------------------------------------------------------------

bool MakeDoughView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // onTouchEnded() pours whatever node is stored here. Without the reset, the end of dragging
    // "suda" could still find "mianfen_wan" from the tap before and pour the flour again.
    setClickNode(nullptr);
    if (getIsClose())
        return false;
    const engine::Vec2 at = touch->getLocation();
    // An item is tested in its own step alone, a held copy whatever the step is. The first hit in
    // table order takes the touch.
    for (const Item& item : kItems) {
        engine::Node* node = content(item.name);
        if (step_ == item.step && getIsClickNode(node, at)) {
            KeloHeadManager::getInstance()->removeMoveHead(MOVEHEAD_REMOVE);
            setDropNode(node);
            onDropBegin(touch, item.dragImage, false, false);
            // The mixer is put together from two pictures. The whisk becomes a child of the
            // dragged copy, so it follows the finger with it, and its position is relative to that
            // copy.
            if (item.step == MAKE_DOUGH_JIAOBAN) {
                engine::Sprite* copy = getDropingView();
                engine::Sprite* whisk = engine::Sprite::create(kMixerWhiskImage);
                if (copy && whisk) {
                    whisk->setPosition({-88.0f, 111.3f});
                    copy->addChild(whisk);
                }
            }
            return true;
        }
        engine::Node* held = content(item.held);
        if (getIsClickNode(held, at)) {
            KeloHeadManager::getInstance()->removeClickHead();
            // Pouring waits for the release; this node's name is how onTouchEnded() finds the row
            // again.
            setClickNode(held);
            return true;
        }
    }
    return false;
}

void MakeDoughView::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    engine::Node* dropped = getDropNode();
    engine::Sprite* copy = getDropingView();
    // The copy is hidden once it has reached the bowl, so the later moves of the same drag end
    // here and onDropped() runs once per drag.
    if (!dropped || !copy || !copy->isVisible())
        return;
    const Item* item = itemNamed(dropped->getName());
    // The finger's position counts, and the drop happens as soon as it is over the bowl, while the
    // touch is still down.
    if (item && getIsClickNode(bowl(), touch->getLocation())) {
        onDropped(*item);
        // The item, its shadow and the dragged copy all disappear here, because the held copy
        // shown by onDropped() now stands for them.
        dropped->setOpacity(0);
        if (engine::Node* shadow = getYingZi(dropped))
            shadow->setOpacity(0);
        copy->setVisible(false);
    }
    onDropMove(touch);
}

void MakeDoughView::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (getDropNode())
        onDropEnd(touch);
    // A touch that began on a held copy stored it as the click node. After a drag there is
    // normally none, and the method stops here.
    engine::Node* clicked = getClickNode();
    if (!clicked)
        return;
    if (const Item* item = itemHeldNamed(clicked->getName()))
        onPour(*item);
}

// --- Dropping and pouring ----------------------------------------------------------

void MakeDoughView::addMianFen() { onDropped(kItems[0]); }
void MakeDoughView::addSuDa() { onDropped(kItems[1]); }
void MakeDoughView::addJiDan() { onDropped(kItems[2]); }
void MakeDoughView::addNiuNai() { onDropped(kItems[3]); }
void MakeDoughView::addShui() { onDropped(kItems[4]); }
void MakeDoughView::addJiaoBan() { onDropped(kItems[5]); }

// A pour ends in changeStep() with the row's own next, whatever step_ is by then: addJiDanAction()
// leads to MAKE_DOUGH_NIUNAI after 1.0 s.
void MakeDoughView::addMianFenAction() { onPour(kItems[0]); }
void MakeDoughView::addSuDaAction() { onPour(kItems[1]); }
void MakeDoughView::addJiDanAction() { onPour(kItems[2]); }
void MakeDoughView::addNiuNaiAction() { onPour(kItems[3]); }
void MakeDoughView::addShuiAction() { onPour(kItems[4]); }
void MakeDoughView::addJiaoBanAction() { onPour(kItems[5]); }

// Leaves step_ alone, since the step lasts until the pour is over. All it prepares is the held
// copy and the hint to tap it.
void MakeDoughView::onDropped(const Item& item)
{
    engine::Node* held = content(item.held);
    if (!held) {
        engine::log("make dough: no \"%s\" to hold over the bowl", item.held);
        return;
    }
    held->setVisible(true);
    // The mixer squeezes, everything else pops.
    if (item.step == MAKE_DOUGH_JIAOBAN)
        KeloEffectManager::getInstance()->playToSmallToBig(held);
    else
        KeloEffectManager::getInstance()->playToBigToSmall(held);
    KeloHeadManager::getInstance()->addClickHead(held, HEAD_CENTER);
}

// Sound, layer and animation start together but run on their own clocks. The sequence built at the
// end is what decides when the next step begins.
void MakeDoughView::onPour(const Item& item)
{
    KeloSoundManager* sound = KeloSoundManager::getInstance();
    if (item.soundLoops)
        sound->onPlayLoopEffect(item.sound);
    else
        sound->onPlayEffect(item.sound);

    // Brings the layer from the opacity of 1 set in onRun() to 255. The flour fades over 1.5 s, as
    // long as its sound lasts; the egg has no fade and jumps to full after 1.0 s.
    if (engine::Node* layer = bowlLayer(item.layer)) {
        if (item.fadeSeconds > 0)
            layer->runAction(engine::FadeTo::create(item.fadeSeconds, 255));
        else
            layer->runAction(engine::Sequence::create(engine::DelayTime::create(item.layerDelay),
                                                      engine::CallFunc::create([layer] { layer->setOpacity(255); })));
    }
    if (engine::Node* held = content(item.held))
        held->setVisible(false);

    // The pouring timeline carries the rest of the step; should it fail to
    // load, the view itself keeps the time so the child is not stuck.
    engine::Node* animation = KeloReaderManager::getActionNodeFromStudio(item.animation, ALIGN_NONE, SCALE_NONE,
                                                                         item.animationLoops);
    engine::Node* ui = getUINode();
    if (animation && ui)
        ui->addChild(animation);
    else
        engine::log("make dough: pouring without \"%s\"", item.animation);
    // The animation can carry the sequence only if it was also added to the UI node; otherwise the
    // view does.
    engine::Node* runner = animation && ui ? animation : this;

    const std::string loop = item.soundLoops ? item.sound : "";
    const MAKE_DOUGH_STEP next = item.next;
    std::vector<engine::FiniteTimeAction*> steps;
    // Flour: 1.5 s of sound, the loop stops, 0.5 s of rest, so the next step comes after 2.0 s.
    // Egg: 1.0 s and straight on, with no loop to stop. Mixer: 2.0 s, then the loop stops and the
    // end follows at once.
    steps.push_back(engine::DelayTime::create(item.soundSeconds));
    if (!loop.empty())
        steps.push_back(engine::CallFunc::create([loop] { KeloSoundManager::getInstance()->onStopLoopEffect(loop); }));
    if (item.afterSound > 0)
        steps.push_back(engine::DelayTime::create(item.afterSound));
    // The runner is the call-back's own node; the view may have gone by then.
    engine::WeakPtr<MakeDoughView> self(this);
    // The view moves on first and the runner is removed last. If the view itself is the runner,
    // the two pointers are equal and it stays. If the view has gone, the pointer is null and the
    // animation is still removed, which also ends the mixer's looping timeline.
    steps.push_back(engine::CallFunc::create([self, runner, next] {
        MakeDoughView* view = self.get();
        if (view)
            view->changeStep(next);
        if (runner != view)
            runner->removeFromParent();
    }));
    runner->runAction(engine::Sequence::create(steps));
}
