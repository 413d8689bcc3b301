/*
 * Adds up step times and turns them into progress from 0 to 1 for update(). Starting again resets
 * the clock.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration)
{
    duration_ = std::max(duration, 0.0f);
    elapsed_ = 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt)
{
    elapsed_ += dt;
    double progress = 1.0;
    // A zero duration skips the division and goes straight to progress 1. Otherwise 0.15 s into
    // 0.3 s gives 0.5.
    if (duration_ > 0 && elapsed_ + kTimeEpsilon < duration_)
        progress = std::clamp(elapsed_ / duration_, 0.0, 1.0);
    update(static_cast<float>(progress));
}

bool ActionInterval::isDone() const
{
    return elapsed_ + kTimeEpsilon >= duration_;
}

double ActionInterval::getOvershoot() const
{
    return isDone() ? std::max(0.0, elapsed_ - duration_) : 0.0;
}

} // namespace engine
