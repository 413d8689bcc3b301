/*
 * Fills the bubbles of a studio scene with promoted apps, one after another, and opens the app
 * whose bubble is tapped. onRun() builds the hidden scene and waits until AppManager has both the
 * new and the hot list. From there addIcon() picks an app for the next bubble, and the
 * two-argument addIcon() looks again every 0.1 s until the picture is there, then calls addIcon()
 * for the following one. slotCount_ and currentIndex_ carry the state between the two. A filled
 * bubble takes its app's name, through which onTouchEnded() finds the app again.
 */
#include "promotion/AddMoreView.h"

#include <algorithm>

#include "app/KeloReaderManager.h"
#include "app/KeloScreenManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/SceneFileReader.h"
#include "engine/studio/SceneTimeline.h"
#include "host/KeloSDKManager.h"
#include "promotion/AppManager.h"
#include "promotion/PromoViewKit.h"

namespace {
constexpr const char* kFile = "apps/add_more_anim_node.csb";
}

AddMoreView* AddMoreView::create()
{
    return engine::createAutoreleased<AddMoreView>();
}

std::string AddMoreView::shortenName(const std::string& name)
{
    if (name.size() <= 36)
        return name;
    const std::size_t dashes = static_cast<std::size_t>(std::count(name.begin(), name.end(), '-'));
    // Dashes are counted over the whole name. A 40-byte name with two of them is cut to 33 + 2 =
    // 35 bytes; with ten, 33 + 10 exceeds its length and it stays whole.
    if (dashes > 0)
        return name.substr(0, std::min(name.size(), 33 + dashes));
    return name.substr(0, 36);
}

engine::Node* AddMoreView::getBubbles() const
{
    engine::Node* ui = const_cast<AddMoreView*>(this)->getUINode();
    return ui ? ui->getChildByName("root") : nullptr;
}

// Bubbles and labels sit under separate nodes and are paired by tag, so both must carry matching
// tags in the scene file. The pairing survives addIcon(), which changes a bubble's name but not
// its tag.
engine::Node* AddMoreView::labelFor(engine::Node* bubble) const
{
    engine::Node* ui = const_cast<AddMoreView*>(this)->getUINode();
    engine::Node* names = ui ? ui->getChildByName("name_root") : nullptr;
    return names && bubble ? names->getChildByTag(bubble->getTag()) : nullptr;
}

bool AddMoreView::onRun()
{
    engine::Node* ui = KeloReaderManager::getNodeFromStudio(kFile, ALIGN_NONE, SCALE_NONE, 680, 1024);
    if (!ui)
        return false;
    setUINode(ui);
    addChild(ui);
    // Hidden until play_anim(), while the bubbles are already being filled.
    setVisible(false);
    // Bound to the bubbles now, while they still carry their scene-file
    // names (a filled bubble takes its app's name), and held at the start.
    if (engine::SceneTimeline* timeline = engine::SceneFileReader::createTimeline(kFile)) {
        ui->runAction(timeline);
        timeline->gotoFrameAndPause(0);
        timeline_ = timeline;
    }
    if (engine::Node* bubbles = getBubbles()) {
        for (engine::Node* bubble : bubbles->getChildren()) {
            PromoViewKit::setLabel(labelFor(bubble), "");
            engine::Sprite* spinner = PromoViewKit::makeSpinner();
            const engine::Size box = bubble->getContentSize();
            spinner->setPosition(box.width / 2, box.height / 2);
            bubble->addChild(spinner);
        }
    }
    AppManager* apps = AppManager::getInstance();
    // Received does not mean non-empty: AppManager also sets the flag for a list whose apps are
    // all installed.
    if (apps->getHuoBaoReceived() && apps->getXinReceived()) {
        startFilling();
    } else {
        engine::Action* poll = engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create([this] { getHttp(); })));
        // getHttp() stops the poll by this tag. If it kept running, startFilling() would be called
        // again every 0.1 s and take further bubbles.
        poll->setTag(kPollTag);
        runAction(poll);
    }
    return true;
}

void AddMoreView::startFilling()
{
    // The pool is sized from the hot list, so this must not run before that list has arrived.
    pool_ = PromoViewKit::makePool(static_cast<int>(AppManager::getInstance()->getHuoBaoApps().size()));
    addIcon();
}

void AddMoreView::getHttp()
{
    AppManager* apps = AppManager::getInstance();
    if (!(apps->getXinReceived() && apps->getHuoBaoReceived()))
        return;
    stopActionByTag(kPollTag);
    startFilling();
}

int AddMoreView::getSuiJiShu()
{
    return PromoViewKit::drawFromPool(pool_, used_);
}

void AddMoreView::addIcon()
{
    engine::Node* bubbles = getBubbles();
    if (!bubbles || slotCount_ >= static_cast<int>(bubbles->getChildren().size()))
        return;
    engine::Node* bubble = bubbles->getChildren()[slotCount_];
    // slotCount_ moves on before the bubble is filled: while bubble 0 waits for its picture it
    // already reads 1. The other addIcon() relies on this.
    const int number = slotCount_++;
    AppManager* apps = AppManager::getInstance();
    APP_TYPE* app = nullptr;
    if (number == 0) {
        // Every new app may be installed already; then the bubble keeps its
        // spinner rather than reading past an empty list.
        std::vector<APP_TYPE>& xin = apps->getXinApps();
        if (xin.empty())
            return;
        currentIndex_ = apps->randomNumber() % static_cast<int>(xin.size());
        app = &xin[currentIndex_];
    } else if (number <= 2) {
        currentIndex_ = getSuiJiShu();
        // A negative draw means there is no hot app to show, and the bubble keeps its spinner.
        if (currentIndex_ < 0)
            return;
        app = &apps->getHuoBaoApps()[currentIndex_];
    } else {
        return;
    }
    addIcon(bubble, app);
}

void AddMoreView::addIcon(engine::Node* bubble, APP_TYPE* app)
{
    if (!bubble || !app)
        return;
    bubble->setVisible(true);
    bubble->setColor(engine::Color3B::white());
    if (app->icon) {
        PromoViewKit::addIconTo(bubble, *app, 1);
        if (engine::Node* spinner = bubble->getChildByName(PromoViewKit::kSpinnerName))
            spinner->removeFromParent();
        PromoViewKit::setLabel(labelFor(bubble), shortenName(app->app_name));
        // onTouchEnded() looks the app up by this name.
        bubble->setName(app->app_name);
        // Three here means bubble 2 has just been filled, the last one that gets an app.
        if (slotCount_ == 3)
            startWobble();
        else
            addIcon();
        return;
    }
    // The count is already one past the waiting bubble, so 1 stands for bubble 0, the one filled
    // from the new apps.
    const bool fromXin = slotCount_ == 1;
    if (fromXin)
        AppManager::getInstance()->addPngHttp(currentIndex_);
    else
        AppManager::getInstance()->addPngHttp3(currentIndex_);
    const int index = currentIndex_;
    // The wait keeps a weak bubble and a list index instead of bare pointers, and checks both
    // again when the delay ends, since the bubble may be gone by then.
    engine::WeakPtr<engine::Node> weakBubble(bubble);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f), engine::CallFunc::create([this, weakBubble, index, fromXin] {
            AppManager* apps = AppManager::getInstance();
            std::vector<APP_TYPE>& list = fromXin ? apps->getXinApps() : apps->getHuoBaoApps();
            if (weakBubble && index >= 0 && index < static_cast<int>(list.size()))
                addIcon(weakBubble.get(), &list[index]);
        })));
}

// Bubble i starts i seconds late and repeats 0.5 s of rocking followed by n seconds of rest. With
// three bubbles the first rocks at 0, 3.5 and 7 s, the second at 1 and 4.5 s, the third at 2 and
// 5.5 s, so no two move together.
void AddMoreView::startWobble()
{
    engine::Node* bubbles = getBubbles();
    if (!bubbles)
        return;
    wobbling_ = true;
    const int n = static_cast<int>(bubbles->getChildren().size());
    int i = 0;
    for (engine::Node* bubble : bubbles->getChildren()) {
        engine::Node* target = bubble;
        target->runAction(
            engine::Sequence::create(engine::DelayTime::create(float(i)), engine::CallFunc::create([target, n] {
                                         target->runAction(engine::RepeatForever::create(engine::Sequence::create({
                                             engine::RotateTo::create(0.15f, 10),
                                             engine::RotateTo::create(0.2f, -10),
                                             engine::RotateTo::create(0.15f, 0),
                                             engine::DelayTime::create(float(n)),
                                         })));
                                     })));
        ++i;
    }
}

void AddMoreView::play_anim()
{
    setVisible(true);
    engine::Node* ui = getUINode();
    if (!ui)
        return;
    // The timeline is held weakly and may be null, if it could not be created or has gone; the
    // view is then shown without the animation.
    if (engine::SceneTimeline* timeline = timeline_.get())
        timeline->gotoFrameAndPlay(0, false);
}

bool AddMoreView::getIsClickNodeCircle(engine::Node* node, const engine::Vec2& point, float diameter)
{
    if (!node || !node->isVisible() || node->getOpacity() == 0)
        return false;
    if (!KeloScreenManager::getInstance()->getScreenNodeVisible(node))
        return false;
    engine::Node* parent = node->getParent();
    // A node's position is given in its parent's space, so the touch is converted there before
    // measuring. With a diameter of 150 a touch 74 units from the position hits and one at exactly
    // 75 misses.
    const engine::Vec2 local = parent ? parent->convertToNodeSpace(point) : point;
    return local.distance(node->getPosition()) < diameter / 2;
}

bool AddMoreView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (!touchOpen_)
        return false;
    // Clears the choice of an earlier touch, so a miss cannot leave an old bubble selected.
    setClickNode(nullptr);
    if (engine::Node* bubbles = getBubbles()) {
        for (engine::Node* bubble : bubbles->getChildren()) {
            if (getIsClickNodeCircle(bubble, touch->getLocation(), kBubbleDiameter)) {
                setClickNode(bubble);
                return true;
            }
        }
    }
    return false;
}

// The bubble chosen in onTouchBegan() counts, wherever the finger is lifted. One still waiting for
// its app carries its scene-file name, which normally matches no app, so nothing opens.
void AddMoreView::onTouchEnded(engine::Touch*, engine::Event*)
{
    engine::Node* click = getClickNode();
    setClickNode(nullptr);
    if (!click || !click->getParent() || click->getParent()->getName() != "root")
        return;
    AppManager* apps = AppManager::getInstance();
    // The hot list is searched first, so an app name found in both lists opens the hot record's
    // link.
    for (const APP_TYPE& app : apps->getHuoBaoApps()) {
        if (app.app_name == click->getName()) {
            KeloSDKManager::onApp(app.app_link);
            return;
        }
    }
    for (const APP_TYPE& app : apps->getXinApps()) {
        if (app.app_name == click->getName()) {
            KeloSDKManager::onApp(app.app_link);
            return;
        }
    }
}
