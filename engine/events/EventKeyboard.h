/*
 * Tags the base Event as Keyboard and fixes the key and its direction at construction; no setter
 * changes them afterwards.
 */
#pragma once
// A key press or release.
#include "engine/events/Event.h"
#include "engine/events/KeyCode.h"

namespace engine {

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

} // namespace engine
