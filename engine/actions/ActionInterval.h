#pragma once
// An action spread over its duration. Time is kept in double precision and
// completion allows a tiny tolerance, so N frames of 1/60 s reach exactly
// N/60 s: a 0.3 s action finishes on frame 18, not 19.
//
// The time a step overshoots the end is remembered (getOvershoot()), so a
// sequence or repeat starts its next part that much into it and chains of
// actions never drift from the clock.
#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    // Tolerance for "the end has been reached", in seconds.
    static constexpr double kTimeEpsilon = 1e-6;

    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    double getElapsed() const { return elapsed_; }
    // Seconds past the end consumed by the last step (0 while running).
    double getOvershoot() const override;

protected:
    double elapsed_ = 0;
};

} // namespace engine
