/*
 * Plays an inner action a set number of times by starting and stopping the same object for each
 * round. step() drives it by time and update() by overall progress; both end rounds through
 * finishRound(), which counts them and starts the next. An inner call may stop this action or take
 * its target away, so the loops consult a StepGuard before going on.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/detail/StepGuard.h"
#include "engine/base/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* inner, unsigned times)
{
    return createAutoreleased<Repeat>(inner, times);
}

bool Repeat::init(FiniteTimeAction* inner, unsigned times)
{
    if (!inner) {
        log("Repeat: no inner action");
        return false;
    }
    inner_ = inner;
    times_ = times;
    initWithDuration(static_cast<float>(static_cast<double>(inner->getDuration()) * times));
    return true;
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    ++generation_;
    completed_ = 0;
    leftover_ = 0;
    carried_ = 0;
    innerRunning_ = false;
    // With zero times the inner action is not started, and isDone() holds from the outset, as 0 >=
    // 0.
    if (times_ > 0) {
        inner_->startWithTarget(target);
        innerRunning_ = true;
    }
}

void Repeat::stop()
{
    ++generation_;
    if (innerRunning_)
        inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

// Ends the current round and, unless it was the last, starts the next.
void Repeat::finishRound()
{
    inner_->stop();
    innerRunning_ = false;
    ++completed_;
    if (completed_ < times_) {
        inner_->startWithTarget(target_.get());
        innerRunning_ = true;
    }
}

void Repeat::step(float dt)
{
    elapsed_ += dt;
    StepGuard guard(this, generation_, target_.get());
    double remaining = dt + carried_;
    carried_ = 0;
    while (innerRunning_) {
        inner_->step(static_cast<float>(remaining));
        if (guard.ownerStopped() || !inner_->isDone())
            return;
        // Time past the end of a round goes into the next one: with 0.3 s rounds, a step of 0.5 s
        // ends the first and gives the second 0.2 s.
        remaining = inner_->getOvershoot();
        finishRound();
        if (guard.targetLeft()) {
            // The next step adds this unused time to its own dt.
            carried_ = remaining;
            break;
        }
    }
    leftover_ = remaining;
}

void Repeat::update(float t)
{
    if (!innerRunning_)
        return;
    StepGuard guard(this, generation_, target_.get());
    const double round = inner_->getDuration();
    // Rounds wholly behind progress t, and progress within the round after.
    double whole = times_;
    double within = 0;
    if (t < 1.0f && round > 0) {
        const double position = std::max(0.0, static_cast<double>(t)) * times_;
        // Four rounds at t = 0.625 give position 2.5: two whole rounds and 0.5 of the third. The
        // epsilon can lift a position just short of a boundary into the next round, which would
        // make the difference below negative, hence its max with 0.
        whole = std::floor(position + kTimeEpsilon / round);
        within = std::max(0.0, position - whole);
    }
    while (innerRunning_ && completed_ < whole) {
        inner_->update(1.0f);
        if (guard.ownerStopped())
            return;
        finishRound();
        if (guard.targetLeft())
            return;
    }
    // Moving back past the start of this round holds it at its start.
    if (innerRunning_ && round > 0)
        inner_->update(completed_ == whole ? static_cast<float>(within) : 0.0f);
}

bool Repeat::isDone() const
{
    return completed_ >= times_;
}

double Repeat::getOvershoot() const
{
    return isDone() ? leftover_ : 0.0;
}

Repeat* Repeat::clone() const
{
    return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* reversed = inner_->reverse();
    if (!reversed) {
        log("Repeat: inner action has no reverse");
        return nullptr;
    }
    return create(reversed, times_);
}

} // namespace engine
