#pragma once
// Runs an action a number of times in a row. Each round starts where the
// last one ended, with the time it overshot (as in a Sequence), so N rounds
// take exactly N times the inner duration. Rounds of zero length (an instant
// inner action) all run in the first step.
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    // Null when inner is null. Zero times is done at once, running nothing.
    static Repeat* create(FiniteTimeAction* inner, unsigned times);
    bool init(FiniteTimeAction* inner, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Eased playback; moving back stays within the current round.
    void update(float t) override;
    bool isDone() const override;
    double getOvershoot() const override;
    Repeat* clone() const override;
    // The inner reverse repeated; null if the inner has no reverse.
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    unsigned getTimes() const { return times_; }
    // Rounds finished since the start.
    unsigned getCompletedRounds() const { return completed_; }

private:
    void finishRound();

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
    double leftover_ = 0;
    double carried_ = 0; // time owed to the next round after an interruption
    unsigned generation_ = 0;
};

} // namespace engine
