/*
 * Drives an inner action through endless rounds: step feeds it the frame's time, and when it is
 * done, passes the overshoot to a fresh round within the same call. Both startWithTarget and stop
 * change generation_, which lets the guard in step notice a stop made from inside the inner
 * action. Nothing runs until startWithTarget has set innerRunning_.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/actions/ActionInterval.h"
#include "engine/actions/detail/StepGuard.h"
#include "engine/base/Log.h"

namespace engine {

RepeatForever* RepeatForever::create(FiniteTimeAction* inner)
{
    return createAutoreleased<RepeatForever>(inner);
}

bool RepeatForever::init(FiniteTimeAction* inner)
{
    if (!inner) {
        log("RepeatForever: no inner action");
        return false;
    }
    inner_ = inner;
    return true;
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    ++generation_;
    completed_ = 0;
    carried_ = 0;
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

void RepeatForever::stop()
{
    ++generation_;
    if (innerRunning_)
        inner_->stop();
    innerRunning_ = false;
    Action::stop();
}

void RepeatForever::step(float dt)
{
    if (!innerRunning_)
        return;
    StepGuard guard(this, generation_, target_.get());
    // Rounds shorter than the time tolerance would spin here; they run
    // once per step instead.
    const bool zeroLength = inner_->getDuration() <= ActionInterval::kTimeEpsilon;
    double remaining = dt + carried_;
    carried_ = 0;
    // With an inner duration of 0.5 and 1.2 to spend, two rounds end here and the third is left
    // running 0.2 in.
    for (;;) {
        inner_->step(static_cast<float>(remaining));
        if (guard.ownerStopped() || !inner_->isDone())
            return;
        // Read before the restart below, since an inner Sequence or Spawn clears its leftover time
        // when it starts.
        remaining = inner_->getOvershoot();
        inner_->stop();
        ++completed_;
        inner_->startWithTarget(target_.get());
        if (guard.targetLeft()) {
            // The new round has already been started, so its time waits here for the next step.
            carried_ = remaining;
            return;
        }
        if (zeroLength)
            return;
    }
}

RepeatForever* RepeatForever::clone() const
{
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const
{
    FiniteTimeAction* reversed = inner_->reverse();
    if (!reversed) {
        log("RepeatForever: inner action has no reverse");
        return nullptr;
    }
    return create(reversed);
}

} // namespace engine
