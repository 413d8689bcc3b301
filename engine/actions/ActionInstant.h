#pragma once
// An action that happens at once, on its first step.
#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    // An instant action takes no time: the whole step that ran it is left over.
    double getOvershoot() const override { return done_ ? leftover_ : 0.0; }
    ActionInstant* clone() const override = 0;

protected:
    bool done_ = false;
    double leftover_ = 0;
};

} // namespace engine
