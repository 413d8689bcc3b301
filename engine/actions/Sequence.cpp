/*
 * Plays parts in order, with current_ naming the part whose turn it is and partStarted_ telling
 * whether it has been started. There are two ways to drive it: step spends frame time and hands
 * each part's overshoot to the next, while update places the parts from overall progress. Both
 * finish parts through finishCurrentPart and watch generation_ through a guard, because a part may
 * stop the sequence or remove the node while it runs.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/actions/detail/StepGuard.h"
#include "engine/base/Log.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> parts)
{
    return create(std::vector<FiniteTimeAction*>(parts));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& parts)
{
    return createAutoreleased<Sequence>(parts);
}

Sequence* Sequence::create(FiniteTimeAction* first, FiniteTimeAction* second)
{
    return create({first, second});
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& parts)
{
    parts_.clear();
    starts_.clear();
    total_ = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]) {
            log("Sequence: part %zu is null, skipped", i);
            continue;
        }
        parts_.emplace_back(parts[i]);
        // Parts lasting 0.3, 0 and 0.5 get the starts 0, 0.3 and 0.3.
        starts_.push_back(total_);
        total_ += parts[i]->getDuration();
    }
    initWithDuration(static_cast<float>(total_));
    return true;
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    ++generation_;
    current_ = 0;
    partStarted_ = false;
    leftover_ = 0;
    carried_ = 0;
}

void Sequence::stop()
{
    ++generation_;
    // Once the last part has finished, current_ equals the part count and there is nothing to
    // stop.
    if (partStarted_ && current_ < parts_.size())
        parts_[current_]->stop();
    partStarted_ = false;
    ActionInterval::stop();
}

void Sequence::finishCurrentPart()
{
    parts_[current_]->stop();
    partStarted_ = false;
    ++current_;
}

void Sequence::step(float dt)
{
    elapsed_ += dt;
    StepGuard guard(this, generation_, target_.get());
    double remaining = dt + carried_;
    carried_ = 0;
    // With parts of 0.3 and 0.4 and a first step of 0.5, the first part overshoots by 0.2 and the
    // second is started and stepped by that 0.2 in the same call.
    while (current_ < parts_.size()) {
        FiniteTimeAction* part = parts_[current_].get();
        if (!partStarted_) {
            part->startWithTarget(target_.get());
            partStarted_ = true;
        }
        part->step(static_cast<float>(remaining));
        // After a stop or restart from inside the part, the members already describe the new
        // state, so nothing more is written here.
        if (guard.ownerStopped() || !part->isDone())
            return;
        remaining = part->getOvershoot();
        finishCurrentPart();
        if (guard.targetLeft()) {
            // Nothing more for a node that has left; if it comes back, the
            // next part still gets the time it is owed.
            carried_ = remaining;
            break;
        }
    }
    // Only reported once every part is done. An empty sequence skips the loop and passes the whole
    // step on.
    leftover_ = remaining;
}

void Sequence::update(float t)
{
    StepGuard guard(this, generation_, target_.get());
    const double time = std::clamp(static_cast<double>(t), 0.0, 1.0) * total_;
    while (current_ < parts_.size()) {
        FiniteTimeAction* part = parts_[current_].get();
        if (!partStarted_) {
            part->startWithTarget(target_.get());
            partStarted_ = true;
        }
        const double start = starts_[current_];
        const double duration = part->getDuration();
        // With parts of 1 and 3 seconds, t = 0.5 gives time 2: the first part is finished and the
        // second gets (2 - 1) / 3. At t = 1 the test is bypassed, so every remaining part finishes
        // whatever the rounding.
        if (t < 1.0f && time + kTimeEpsilon < start + duration) {
            // Not yet at this part's end (an instant part: not yet at its time).
            if (duration > 0)
                part->update(static_cast<float>(std::max(0.0, (time - start) / duration)));
            return;
        }
        part->update(1.0f);
        if (guard.ownerStopped())
            return;
        finishCurrentPart();
        if (guard.targetLeft())
            return;
    }
}

bool Sequence::isDone() const
{
    return current_ >= parts_.size();
}

double Sequence::getOvershoot() const
{
    return isDone() ? leftover_ : 0.0;
}

Sequence* Sequence::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(parts_.size());
    // Parts carry their own running state, so the copy needs its own set.
    for (const auto& part : parts_)
        copies.push_back(part->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(parts_.size());
    for (std::size_t i = parts_.size(); i-- > 0;) {
        FiniteTimeAction* part = parts_[i]->reverse();
        if (!part) {
            log("Sequence: part %zu has no reverse", i);
            return nullptr;
        }
        reversed.push_back(part);
    }
    return create(reversed);
}

} // namespace engine
