#pragma once
// Key presses and releases; the back key arrives as KeyCode::KEY_BACK.
#include <functional>

#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"

namespace engine {

class Event;

class EventListenerKeyboard : public EventListener {
public:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
    static EventListenerKeyboard* create();
    bool init() { return true; }

    // Needs at least one handler.
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

protected:
    ~EventListenerKeyboard() override = default;
};

} // namespace engine
