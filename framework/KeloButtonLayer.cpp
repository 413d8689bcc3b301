/*
 * Builds the button bar and runs its folding panel, its next button and its two timers.
 * getInstance() creates the layer and calls onRun(), which makes and places the buttons; after
 * that onSetOn() and onSetOff() move the same panel items between the gear's spot, the panel's
 * origin, and places whole multiples of getStep() away. Both stop an item's running actions before
 * giving it new ones, so a half-played move never fights the next. The timed work runs on a child
 * node of its own, out of reach of those stops.
 */
#include "framework/KeloButtonLayer.h"

#include <cmath>
#include <new>

#include "app/KeloData.h"
#include "app/KeloScreenManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "extras/PrintScreenView.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloEffectManager.h"
#include "framework/KeloSoundManager.h"
#include "framework/KeloUiLayer.h"
#include "host/KeloSDKManager.h"

// Not an owner: the destructor clears it, so it does not outlive the layer it points to.
KeloButtonLayer* KeloButtonLayer::instance_ = nullptr;

namespace {
constexpr float kTurnSeconds = 0.1f;
constexpr float kTwistSeconds = 0.15f;
constexpr float kTwistDegrees = 60;
constexpr float kNextPulseSeconds = 1.5f;

// A panel move: glide with the given ease while turning, then turn back.
template <class Ease>
engine::FiniteTimeAction* glide(const engine::Vec2& to, float degrees)
{
    // Move and turn share one ease and take 0.3 s together; the turn back to 0 adds 0.1 s, so an
    // item is at rest after 0.4 s.
    return engine::Sequence::create(
        Ease::create(engine::Spawn::create(engine::MoveTo::create(KeloButtonLayer::kPanelMoveSeconds, to),
                                           engine::RotateTo::create(KeloButtonLayer::kPanelMoveSeconds, degrees))),
        engine::RotateTo::create(kTurnSeconds, 0));
}
} // namespace

KeloButtonLayer* KeloButtonLayer::getInstance()
{
    if (instance_)
        return instance_;
    auto* layer = new (std::nothrow) KeloButtonLayer();
    if (!layer)
        return nullptr;
    if (!layer->init()) {
        // The layer has not been autoreleased yet at this point, so a failed init has to give it
        // up by hand.
        layer->release();
        engine::log("button bar: could not be built");
        return nullptr;
    }
    // Set before onRun(), so that code asking for the bar while it is being built gets this layer
    // and does not start a second one.
    instance_ = layer;
    layer->onRun();
    // From here the caller must give the layer a parent before the autorelease pool is drained.
    // Otherwise it is destroyed and the next getInstance() builds a new one.
    layer->autorelease();
    return instance_;
}

void KeloButtonLayer::destroyInstance()
{
    instance_ = nullptr;
}

KeloButtonLayer::KeloButtonLayer() : gap_(kGap), gateOpen_(true) {}

KeloButtonLayer::~KeloButtonLayer()
{
    // After destroyInstance() a new bar may be built while the old layer still lives. The
    // comparison keeps the old one's destructor from clearing the new pointer.
    if (instance_ == this)
        instance_ = nullptr;
}

bool KeloButtonLayer::init()
{
    return engine::Layer::init();
}

engine::MenuItem* KeloButtonLayer::makeButton(const char* file, const char* name,
                                              void (KeloButtonLayer::*handler)(engine::Ref*))
{
    engine::MenuItem* item =
        engine::MenuItemImage::create(file, file, file, [this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    if (!item) {
        // A missing picture still leaves a working, if invisible, button.
        item = engine::MenuItem::create([this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    }
    item->setName(name);
    item->setScale(KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024));
    return item;
}

// A slot is an item with neither picture nor handler. It only marks a place in the panel that
// moves along with the buttons.
engine::MenuItem* KeloButtonLayer::makeSlot(const char* name)
{
    engine::MenuItem* slot = engine::MenuItem::create();
    slot->setName(name);
    slot->setScale(KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024));
    return slot;
}

float KeloButtonLayer::getTopInset()
{
    engine::Director& director = engine::Director::getInstance();
    engine::Rect safe = director.getSafeAreaRect();
    // The y axis runs upwards, so the safe area's top edge is origin.y + height. With a window
    // 1024 high and a safe area starting at 34 and 946 high, the strip is 1024 - 946 - 34 = 44.
    return std::floor(director.getWinSize().height - safe.size.height - safe.origin.y);
}

float KeloButtonLayer::getStep() const
{
    // The gap is scaled together with the gear's width: width 90, gap 10 and scale 0.5 give a step
    // of 50. It reads gear_, so it must not be called before onRun() has made the buttons.
    return (gear_->getContentSize().width + gap_) * KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024);
}

void KeloButtonLayer::onRun()
{
    gear_ = makeButton("mainbtn_set_on.png", "bar_gear", &KeloButtonLayer::onSetOn);
    close_ = makeButton("mainbtn_set_off.png", "bar_close", &KeloButtonLayer::onSetOff);
    home_ = makeButton("mainbtn_home.png", "bar_home", &KeloButtonLayer::onHome);
    // The two music buttons show the present state while their handlers do the opposite: a tap on
    // musicOn_ stops the music, a tap on musicOff_ starts it.
    musicOn_ = makeButton("mainbtn_music_on.png", "bar_music_on", &KeloButtonLayer::onMusicOff);
    musicOff_ = makeButton("mainbtn_music_off.png", "bar_music_off", &KeloButtonLayer::onMusicOn);
    next_ = makeButton("mainbtn_next.png", "bar_next", &KeloButtonLayer::onNext);
    save_ = makeButton("mainbtn_save.png", "bar_save", &KeloButtonLayer::onSave);
    comment_ = makeButton("mainbtn_common.png", "bar_comment", &KeloButtonLayer::onCommon);
    rowSlot_ = makeSlot("bar_row_slot");
    columnSlot_ = makeSlot("bar_column_slot");
    // The panel is folded from the start; the close button only shows open.
    close_->setVisible(false);

    panel_ = engine::Menu::create(home_, rowSlot_, musicOn_, musicOff_, save_, comment_, columnSlot_, gear_, close_);
    panel_->setName("bar_panel");
    addChild(panel_);
    engine::Menu* nextMenu = engine::Menu::create(next_);
    nextMenu->setName("bar_next_menu");
    // With this menu at the layer's origin, next_ can be placed in the layer's own coordinates.
    nextMenu->setPosition(0, 0);
    addChild(nextMenu);

    engine::Size win = engine::Director::getInstance().getWinSize();
    const float topInset = getTopInset();
    // Half the button plus the gap, both scaled. Width 100, gap 10 and scale 0.5 give (50 + 10) *
    // 0.5 = 30, so the button is placed 30 in from the right edge and 30 below the notch strip.
    const float nextOffset = (next_->getContentSize().width * 0.5f + gap_) * next_->getScaleX();
    next_->setPosition(win.width - nextOffset, win.height - topInset - nextOffset);
    // Read before the pulse starts, as the pulse changes the scale from then on. A fit scale of
    // 0.5 swings between 0.4 and 0.6, 1.5 s each way.
    const float nextScale = next_->getScale();
    next_->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(kNextPulseSeconds, 0.8f * nextScale),
                                 engine::ScaleTo::create(kNextPulseSeconds, 1.2f * nextScale))));

    const float gearOffset = (gear_->getContentSize().width * 0.5f + gap_) * gear_->getScaleX();
    // The panel's origin is the gear's own place, so item positions in the panel are offsets from
    // the gear and {0, 0} means folded under it.
    panel_->setPosition(gearOffset, win.height - topInset - gearOffset);

    // The more-games button joins the panel's column once it exists.
    onSetOff(nullptr);

    timerNode();
}

engine::Node* KeloButtonLayer::timerNode()
{
    engine::Node* timers = timers_.get();
    // A timer node counts only while it is a child of this layer; one that lives on elsewhere is
    // replaced.
    if (timers && timers->getParent() == this)
        return timers;
    if (timers || timers_.expired())
        engine::log("button bar: the timer node was taken away, making a new one");
    timers = engine::Node::create();
    timers->setName("cc_node");
    addChild(timers);
    timers_ = timers;
    return timers;
}

void KeloButtonLayer::onEnter()
{
    engine::Layer::onEnter();
    // Entering again must not add a second listener, or one tap would fold the panel twice.
    if (listening_)
        return;
    listening_ = true;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The visible close button stands for an open panel. The menus are children drawn above this
    // layer and hear a touch first, so only taps that none of their buttons took arrive here.
    // Claiming the touch swallows it; returning false lets it go on to the scene.
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return isVisible() && close_->isVisible(); };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { onSetOff(nullptr); };
    listener->onTouchCancelled = listener->onTouchEnded;
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

bool KeloButtonLayer::isMusicOn()
{
    return KeloSoundManager::getInstance()->getIsSoundOn();
}

void KeloButtonLayer::playClick()
{
    KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
}

void KeloButtonLayer::onSetOn(engine::Ref*)
{
    playClick();
    const float step = getStep();
    const bool musicOn = isMusicOn();

    gear_->stopAllActions();
    // The twist takes 0.15 s each way, so the gear hides after 0.3 s, just when the delay below
    // shows the close button in the same spot. Stopping the old actions first also drops a Show
    // still pending from a fold.
    gear_->runAction(engine::Sequence::create({engine::RotateTo::create(kTwistSeconds, kTwistDegrees),
                                               engine::RotateTo::create(kTwistSeconds, 0), engine::Hide::create()}));
    close_->stopAllActions();
    close_->runAction(engine::Sequence::create(engine::DelayTime::create(kPanelMoveSeconds), engine::Show::create()));

    home_->stopAllActions();
    home_->setVisible(true);
    // The row runs to the right and the column downwards. With a step of 50, home goes to (50, 0)
    // and the row slot to (100, 0); the music pair goes to (0, -50), save to (0, -100), comment to
    // (0, -150) and the column slot to (0, -200).
    home_->runAction(glide<engine::EaseBackOut>({step, 0}, kTwistDegrees));
    rowSlot_->stopAllActions();
    rowSlot_->runAction(glide<engine::EaseBackOut>({2 * step, 0}, kTwistDegrees));

    musicOn_->stopAllActions();
    // Both music buttons travel to the same place and only the one that fits the state is visible,
    // so the music handlers can swap them without moving anything.
    musicOn_->setVisible(musicOn);
    musicOn_->runAction(glide<engine::EaseBackOut>({0, -step}, -kTwistDegrees));
    musicOff_->stopAllActions();
    musicOff_->setVisible(!musicOn);
    musicOff_->runAction(glide<engine::EaseBackOut>({0, -step}, -kTwistDegrees));

    save_->stopAllActions();
    save_->setVisible(true);
    save_->runAction(glide<engine::EaseBackOut>({0, -2 * step}, -kTwistDegrees));
    comment_->stopAllActions();
    comment_->setVisible(true);
    comment_->runAction(glide<engine::EaseBackOut>({0, -3 * step}, -kTwistDegrees));
    columnSlot_->stopAllActions();
    columnSlot_->runAction(glide<engine::EaseBackOut>({0, -4 * step}, -kTwistDegrees));
}

void KeloButtonLayer::onSetOff(engine::Ref*)
{
    playClick();
    const float step = getStep();

    gear_->stopAllActions();
    // The mirror image of unfolding: the close button twists and hides within 0.3 s, and the gear
    // shows as it goes.
    gear_->runAction(engine::Sequence::create(engine::DelayTime::create(kPanelMoveSeconds), engine::Show::create()));
    close_->stopAllActions();
    close_->runAction(engine::Sequence::create({engine::RotateTo::create(kTwistSeconds, kTwistDegrees),
                                                engine::RotateTo::create(kTwistSeconds, 0), engine::Hide::create()}));

    // Hide comes last, so a button stays visible until it has glided home, 0.4 s in all. If the
    // panel is opened before that, onSetOn() stops the sequence and the pending Hide never runs.
    // On a panel already folded the items just move to where they are.
    auto fold = [](engine::MenuItem* item, float degrees) {
        item->stopAllActions();
        item->runAction(engine::Sequence::create(glide<engine::EaseBackIn>({0, 0}, degrees), engine::Hide::create()));
    };
    fold(home_, kTwistDegrees);
    fold(musicOn_, -kTwistDegrees);
    fold(musicOff_, -kTwistDegrees);
    fold(save_, -kTwistDegrees);
    fold(comment_, -kTwistDegrees);
    rowSlot_->stopAllActions();
    // Unlike the others, the row slot does not go under the gear: it folds to one step beside it,
    // the place home_ has while the panel is open.
    rowSlot_->runAction(glide<engine::EaseBackIn>({step, 0}, kTwistDegrees));
    columnSlot_->stopAllActions();
    columnSlot_->runAction(glide<engine::EaseBackIn>({0, 0}, -kTwistDegrees));
}

void KeloButtonLayer::onHome(engine::Ref*)
{
    onSetOff(nullptr);
    KeloScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    playClick();
}

void KeloButtonLayer::onMusicOff(engine::Ref*)
{
    playClick();
    KeloSoundManager::getInstance()->onStopSound();
    // The state is read back from the sound manager instead of being assumed, and the second
    // button is set from the first, so exactly one of the two is visible.
    musicOn_->setVisible(isMusicOn());
    musicOff_->setVisible(!musicOn_->isVisible());
}

void KeloButtonLayer::onMusicOn(engine::Ref*)
{
    playClick();
    KeloSoundManager::getInstance()->onPlaySound();
    musicOn_->setVisible(isMusicOn());
    musicOff_->setVisible(!musicOn_->isVisible());
}

void KeloButtonLayer::onNext(engine::Ref*)
{
    playClick();
    KeloScreenManager* screen = KeloScreenManager::getInstance();
    const int current = static_cast<int>(screen->currentScene);
    // Relies on the scenes being numbered in playing order. The last scene allowed here,
    // SCENE_DRESS_UP, leads to the value right after it; in a scene outside the range the tap only
    // clicks.
    if (current >= SCENE_MAKE_DOUGH && current <= SCENE_DRESS_UP)
        screen->changeScene(static_cast<CURRENTSCENE>(current + 1), true);
}

void KeloButtonLayer::onSave(engine::Ref*)
{
    if (KeloUiLayer* overlays = KeloUiLayer::getInstance())
        overlays->addHideBannerUI(PrintScreenView::create());
    playClick();
    // From the fit scale, or quick taps would each grow it from the last
    // pop's peak and leave it big for good.
    save_->setScale(KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024));
    KeloEffectManager::getInstance()->playToBigToSmall(save_);
}

void KeloButtonLayer::onCommon(engine::Ref*)
{
    KeloSDKManager::showCommon();
    playClick();
    comment_->setScale(KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024));
    KeloEffectManager::getInstance()->playToBigToSmall(comment_);
}

void KeloButtonLayer::changeScene()
{
    // The scene is read from the screen manager, so currentScene must already hold the new scene
    // when this is called.
    const CURRENTSCENE scene = KeloScreenManager::getInstance()->currentScene;
    setVisible(scene != SCENE_LOGO && scene != SCENE_HOME);
    // Set directly and not through setNextVisible(), so a scene change brings the button back
    // without chime or sparkle.
    next_->setVisible(scene != SCENE_SHOW);
    onSetOff(nullptr);
}

void KeloButtonLayer::setNextVisible(bool visible)
{
    // Only a change from hidden to shown goes on to the chime, so repeated calls stay silent.
    if (visible && next_->isVisible())
        return;
    next_->setVisible(visible);
    if (!visible)
        return;
    if (KeloEffectLayer* effects = KeloEffectLayer::getInstance())
        effects->addParticle("xiaoxing.plist", next_);
    KeloSoundManager::getInstance()->onPlayEffect("lingling.mp3");
}

bool KeloButtonLayer::getCanBeShowFull()
{
    // The gate closes as it lets a caller through. After a true at 0 s, a call at 4 s gets false,
    // and the gate opens again at 10 s. Refused calls return before the timer is started, so they
    // do not lengthen the wait.
    if (!gateOpen_)
        return false;
    gateOpen_ = false;
    // The timer node may be taken away and outlive us; the call-back only
    // reopens a gate that still exists.
    engine::WeakPtr<KeloButtonLayer> self(this);
    timerNode()->runAction(engine::Sequence::create(engine::DelayTime::create(kGateSeconds),
                                                    engine::CallFunc::create([self] {
                                                        if (KeloButtonLayer* bar = self.get())
                                                            bar->gateOpen_ = true;
                                                    })));
    return true;
}

void KeloButtonLayer::setBannerClose()
{
    // The call-back captures nothing of the bar and looks KeloData up when the delay ends, so it
    // needs no weak pointer as the gate does.
    timerNode()->runAction(engine::Sequence::create(engine::DelayTime::create(kBannerPauseSeconds),
                                                    engine::CallFunc::create([] {
                                                        KeloData::getInstance()->setBannerClose(false);
                                                    })));
}
