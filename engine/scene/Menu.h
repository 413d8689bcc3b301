#pragma once
// Holds menu items and turns touches into button presses. The menu covers
// the window (its content size) and places its items relative to its own
// origin, which sits at its position: a new menu is at the window's centre,
// so an item at (0, 0) shows there.
//
// Touches come through one swallowing one-by-one listener at the menu's
// place in the scene graph, so a menu drawn above a view gets the touch
// before that view. A touch is claimed only when it starts on an enabled,
// visible item of an enabled menu whose ancestors are all visible; the item
// then shows pressed while the finger stays on it, and runs its call-back
// when the finger is lifted over it. Lifting anywhere else, or a cancelled
// touch, only releases it. One touch at a time.
#include <initializer_list>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;
class Touch;

class Menu : public Node {
public:
    static Menu* create();
    // Null items are skipped.
    template <class... Items>
    static Menu* create(MenuItem* item, Items*... items)
    {
        return createWithArray(std::vector<MenuItem*>{item, items...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    using Node::init;
    bool init() override;
    bool init(const std::vector<MenuItem*>& items);

    // A disabled menu claims no new touch.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item of the touch under way; null between touches.
    MenuItem* getTrackedItem() const { return tracked_.get(); }

    void onEnter() override;
    void onExit() override;

protected:
    ~Menu() override;

private:
    // The front-most enabled, visible item under a world point.
    MenuItem* itemAt(const Vec2& worldPoint) const;
    bool canClaim() const;
    bool isOn(MenuItem* item, const Vec2& worldPoint) const;
    // Releases the tracked item without running it.
    void releaseItem();

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItem> tracked_;
    int trackedTouch_ = -1;
    bool enabled_ = true;
};

} // namespace engine
