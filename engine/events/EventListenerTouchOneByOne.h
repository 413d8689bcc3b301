#pragma once
// Touches one at a time. onTouchBegan answers whether the listener claims
// the touch; only a claimer hears that touch's moves, end or cancel. A
// swallowing listener that claims a touch keeps it from every listener
// served after it.
#include <functional>
#include <vector>

#include "engine/events/EventListener.h"

namespace engine {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }
    // Needs onTouchBegan; the other handlers are optional.
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    // Whether this listener claimed the touch with id and it is still down.
    bool hasClaimed(int id) const;
    // Whether a touch this listener claimed is still down.
    bool hasClaimedAny() const { return !claimedTouches_.empty(); }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

protected:
    ~EventListenerTouchOneByOne() override = default;

private:
    friend class EventDispatcher;

    void claim(int id);
    void unclaim(int id);

    bool swallowTouches_ = false;
    std::vector<int> claimedTouches_;
};

} // namespace engine
