#pragma once
// An action with a known duration in seconds (0 for instant actions).
#include "engine/actions/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override = 0;
    // The action that undoes this one, where that makes sense; null otherwise.
    virtual FiniteTimeAction* reverse() const { return nullptr; }
    // Seconds of the last step that lay past the action's end (0 while it
    // runs). Sequences and repeats hand this time on to their next part.
    virtual double getOvershoot() const { return 0.0; }

protected:
    float duration_ = 0;
};

} // namespace engine
