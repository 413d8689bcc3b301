/*
 * Follows one touch at a time from press to release and turns it into calls on a child item.
 * onEnter() registers the listener and onExit() drops it. In between, onTouchBegan() stores the
 * item it hit and the touch id, and the other handlers act only on a touch with that id. A null
 * tracked_ means the menu is free for a new touch.
 */
#include "engine/scene/Menu.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace engine {

Menu* Menu::create()
{
    return createAutoreleased<Menu>();
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items)
{
    return createAutoreleased<Menu>(items);
}

bool Menu::init()
{
    Size window = Director::getInstance().getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(window);
    // In a 960 by 640 window this is (480, 320). As the anchor is ignored, the menu's origin lies
    // there, so an item at (-100, 0) shows 100 left of the centre.
    setPosition(window.width / 2, window.height / 2);
    return true;
}

bool Menu::init(const std::vector<MenuItem*>& items)
{
    init();
    for (MenuItem* item : items)
        if (item)
            addChild(item);
    return true;
}

Menu::~Menu() = default;

void Menu::onEnter()
{
    Node::onEnter();
    // Entering again with a listener still registered must not add a second one, or each touch
    // would be handled twice.
    if (listener_ && listener_->isRegistered())
        return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener_->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener_->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Menu::onExit()
{
    // Must come before the listener goes: no end or cancel would arrive afterwards, and the item
    // would stay pressed.
    releaseItem();
    if (listener_) {
        if (Director* director = Director::existingInstance())
            director->getEventDispatcher().removeEventListener(listener_.get());
        listener_.reset();
    }
    Node::onExit();
}

// --- Hit tests -------------------------------------------------------------

bool Menu::canClaim() const
{
    if (!enabled_ || !isRunning() || tracked_)
        return false;
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

bool Menu::isOn(MenuItem* item, const Vec2& worldPoint) const
{
    // tracked_ keeps an item alive even after it is removed from the menu, so the parent test
    // stops such an item from being run.
    return item && item->getParent() == this && item->isVisible() && item->isEnabled() &&
           item->containsWorldPoint(worldPoint);
}

MenuItem* Menu::itemAt(const Vec2& worldPoint) const
{
    const auto& children = getChildren();
    // Goes backwards so that the child added later wins where two overlap. Children of other types
    // become null in the cast, which isOn() rejects.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (isOn(item, worldPoint))
            return item;
    }
    return nullptr;
}

// --- Touches ---------------------------------------------------------------

bool Menu::onTouchBegan(Touch* touch, Event*)
{
    if (!canClaim())
        return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item)
        return false;
    tracked_ = item;
    trackedTouch_ = touch->getId();
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*)
{
    if (!tracked_ || touch->getId() != trackedTouch_)
        return;
    bool on = isOn(tracked_.get(), touch->getLocation());
    if (on && !tracked_->isSelected())
        tracked_->selected();
    else if (!on && tracked_->isSelected())
        tracked_->unselected();
}

void Menu::onTouchEnded(Touch* touch, Event*)
{
    if (!tracked_ || touch->getId() != trackedTouch_)
        return;
    // releaseItem() clears tracked_, so this reference keeps the item for activate(). Releasing
    // first also means the call-back finds the item unpressed.
    RefPtr<MenuItem> item = tracked_;
    bool on = isOn(item.get(), touch->getLocation());
    releaseItem();
    // The call-back may remove the menu; nothing of ours is touched after it.
    if (on)
        item->activate();
}

void Menu::onTouchCancelled(Touch* touch, Event*)
{
    if (touch->getId() == trackedTouch_)
        releaseItem();
}

void Menu::releaseItem()
{
    // The members are cleared before unselected() runs, so an override that looks at the menu
    // finds no touch under way.
    RefPtr<MenuItem> item = std::move(tracked_);
    tracked_.reset();
    trackedTouch_ = -1;
    if (item && item->isSelected())
        item->unselected();
}

} // namespace engine
