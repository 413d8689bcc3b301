#pragma once
// A touch event: which phase of the touch is being dispatched.
#include "engine/events/Event.h"

namespace engine {

class EventTouch : public Event {
public:
    enum class EventCode { Began, Moved, Ended, Cancelled };

    explicit EventTouch(EventCode code) : Event(Type::Touch), code_(code) {}
    EventCode getEventCode() const { return code_; }

private:
    EventCode code_;
};

} // namespace engine
