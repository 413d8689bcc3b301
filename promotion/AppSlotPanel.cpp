/*
 * Fills the slots as a chain of calls: startFillingOrWait() or the poll's getHttp() starts it,
 * addIcon() picks a slot and an app, and addIcon(slot, app) either shows the icon and calls
 * addIcon() again or schedules another look at the same slot. One slot is in progress at a time,
 * so slotCount_ and currentIndex_ can describe it throughout. AppManager's lists, flags and icon
 * requests are reached through the member pointers in rules_, which must be set before filling
 * starts.
 */
#include "promotion/AppSlotPanel.h"

#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/WeakPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "framework/KeloBaseView.h"
#include "framework/SUIView.h"
#include "host/KeloSDKManager.h"
#include "promotion/AppManager.h"
#include "promotion/PromoViewKit.h"

template <class Base>
std::vector<APP_TYPE>& AppSlotPanel<Base>::apps() const
{
    return (AppManager::getInstance()->*rules_.apps)();
}

template <class Base>
void AppSlotPanel<Base>::startFillingOrWait()
{
    if ((AppManager::getInstance()->*rules_.received)()) {
        onListArrived();
        startFilling();
        return;
    }
    // The delay comes first in the sequence, so the first look is 0.1 s from now; the tag is what
    // lets getHttp() stop the poll.
    engine::Action* poll = engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create([this] { getHttp(); })));
    poll->setTag(rules_.pollTag);
    this->runAction(poll);
}

template <class Base>
void AppSlotPanel<Base>::getHttp()
{
    if (!(AppManager::getInstance()->*rules_.received)())
        return;
    this->stopActionByTag(rules_.pollTag);
    onListArrived();
    startFilling();
}

template <class Base>
void AppSlotPanel<Base>::startFilling()
{
    // The pool is sized once from the list, so this must run after the list was received. With an
    // empty list addIcon() finds 0 <= 0 and fills nothing.
    pool_ = PromoViewKit::makePool(static_cast<int>(apps().size()));
    addIcon();
}

template <class Base>
int AppSlotPanel<Base>::getSuiJiShu()
{
    return PromoViewKit::drawFromPool(pool_, used_);
}

template <class Base>
void AppSlotPanel<Base>::addIcon()
{
    engine::Node* slots = getSlots();
    if (!slots)
        return;
    std::vector<APP_TYPE>& list = apps();
    const int total = static_cast<int>(slots->getChildren().size());
    if (slotCount_ >= total || static_cast<int>(list.size()) <= slotCount_)
        return;
    engine::Node* slot = slots->getChildren()[slotCount_];
    // Counted before the icon is there: slotCount_ includes the slot in progress, and the next
    // addIcon() takes the one after it.
    ++slotCount_;
    currentIndex_ = getSuiJiShu();
    if (currentIndex_ < 0)
        return;
    addIcon(slot, &list[currentIndex_]);
}

template <class Base>
void AppSlotPanel<Base>::addIcon(engine::Node* slot, APP_TYPE* app)
{
    if (!slot || !app)
        return;
    if (app->icon || rules_.showsSlotWhileWaiting) {
        slot->setVisible(true);
        slot->setColor(engine::Color3B::white());
        PromoViewKit::setLabel(slot->getChildByName("name"), app->app_name);
        // The app's name becomes the slot's key, by which openAppOf() finds the link again.
        slot->setName(app->app_name);
    }
    if (app->icon) {
        PromoViewKit::addIconTo(slot, *app, 0);
        onIconShown(slot);
        // With maxApps 4, the slot that brings slotCount_ to 4 is still shown; then 4 < 4 fails
        // and the chain ends.
        if (slotCount_ < rules_.maxApps)
            addIcon();
        return;
    }
    onIconAwaited(slot);
    (AppManager::getInstance()->*rules_.requestIcon)(currentIndex_);
    // Once received a list grows no more, so the record stays where it is;
    // still, it is looked up again by its index when the wait is over.
    const int index = currentIndex_;
    engine::WeakPtr<engine::Node> weakSlot(slot);
    this->runAction(engine::Sequence::create(engine::DelayTime::create(rules_.iconRetrySeconds),
                                             engine::CallFunc::create([this, weakSlot, index] {
                                                 std::vector<APP_TYPE>& list = apps();
                                                 // The slot may have gone during the wait, hence the
                                                 // weak pointer; in that case the chain ends here.
                                                 if (weakSlot && index >= 0 && index < static_cast<int>(list.size()))
                                                     addIcon(weakSlot.get(), &list[index]);
                                             })));
}

template <class Base>
void AppSlotPanel<Base>::slideIn()
{
    const engine::Size win = engine::Director::getInstance().getWinSize();
    this->setPositionX(-win.width);
    this->runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, engine::Vec2(0, 0))));
}

template <class Base>
void AppSlotPanel<Base>::slideOut(const std::function<void()>& then)
{
    touchOpen_ = false;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    std::vector<engine::FiniteTimeAction*> steps;
    steps.push_back(engine::EaseBackIn::create(engine::MoveTo::create(0.5f, engine::Vec2(win.width, 0))));
    if (then)
        steps.push_back(engine::CallFunc::create(then));
    // Removal goes last, so that then still runs before the panel is taken out.
    steps.push_back(engine::RemoveSelf::create());
    this->runAction(engine::Sequence::create(steps));
}

template <class Base>
bool AppSlotPanel<Base>::openAppOf(engine::Node* slot)
{
    if (!slot)
        return false;
    for (const APP_TYPE& app : apps()) {
        if (app.app_name == slot->getName()) {
            KeloSDKManager::onApp(app.app_link);
            return true;
        }
    }
    return false;
}

// The exit dialog and the recommendation panel.
template class AppSlotPanel<SUIView>;
// The member bodies are in this .cpp, so a panel on a third base needs its own instantiation here
// or it will not link.
template class AppSlotPanel<KeloBaseView>;
