#pragma once
// Runs an action again and again until stopped; it is never done, so it has
// no duration and cannot be a part of a Sequence. Rounds follow each other
// without losing time, so after any number of frames the phase is exactly
// what the clock says. A round of zero length (an instant inner action)
// runs once per step.
#include "engine/actions/Action.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/RefPtr.h"

namespace engine {

class RepeatForever : public Action {
public:
    // Null when inner is null.
    static RepeatForever* create(FiniteTimeAction* inner);
    bool init(FiniteTimeAction* inner);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    // The inner reverse, for ever; null if the inner has no reverse.
    RepeatForever* reverse() const;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    // Rounds finished since the start.
    unsigned long long getCompletedRounds() const { return completed_; }

private:
    RefPtr<FiniteTimeAction> inner_;
    bool innerRunning_ = false;
    unsigned long long completed_ = 0;
    double carried_ = 0; // time owed to the next round after an interruption
    unsigned generation_ = 0;
};

} // namespace engine
