/*
 * Runs parts side by side, with finished_ marking those that have ended and running_ counting the
 * rest; the whole is done when the count reaches 0. As in a Sequence, step spends frame time and
 * update places parts from overall progress, and both end a part through finishPart. The guard
 * matters between parts: one of them may stop the spawn or take the node away before the others
 * have had their turn.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/detail/StepGuard.h"
#include "engine/base/Log.h"

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> parts)
{
    return create(std::vector<FiniteTimeAction*>(parts));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& parts)
{
    return createAutoreleased<Spawn>(parts);
}

Spawn* Spawn::create(FiniteTimeAction* first, FiniteTimeAction* second)
{
    return create({first, second});
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& parts)
{
    parts_.clear();
    float longest = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]) {
            log("Spawn: part %zu is null, skipped", i);
            continue;
        }
        parts_.emplace_back(parts[i]);
        longest = std::max(longest, parts[i]->getDuration());
    }
    // Parts count as finished until startWithTarget, so a stop before the first start leaves them
    // alone.
    finished_.assign(parts_.size(), true);
    owed_.assign(parts_.size(), 0.0);
    initWithDuration(longest);
    return true;
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    ++generation_;
    leftover_ = 0;
    finished_.assign(parts_.size(), false);
    owed_.assign(parts_.size(), 0.0);
    running_ = parts_.size();
    for (auto& part : parts_)
        part->startWithTarget(target);
}

void Spawn::stop()
{
    ++generation_;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        // Finished parts were already stopped by finishPart and must not be stopped twice.
        if (!finished_[i])
            parts_[i]->stop();
    }
    finished_.assign(parts_.size(), true);
    running_ = 0;
    ActionInterval::stop();
}

void Spawn::finishPart(std::size_t index)
{
    parts_[index]->stop();
    finished_[index] = true;
    --running_;
}

void Spawn::step(float dt)
{
    elapsed_ += dt;
    // Nothing is running, as in an empty spawn, so the whole step is left for what follows.
    if (running_ == 0) {
        leftover_ = dt;
        return;
    }
    StepGuard guard(this, generation_, target_.get());
    // The part that ends last this step decides what is left over.
    double leftover = dt;
    // If two parts end in a step of 0.5 with overshoots of 0.3 and 0.1, the smaller one belongs to
    // the later end, and 0.1 is left over.
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (finished_[i])
            continue;
        if (guard.targetLeft()) {
            // The node left during an earlier part: the rest wait, and get
            // this step's time if it comes back.
            owed_[i] += dt;
            continue;
        }
        FiniteTimeAction* part = parts_[i].get();
        const double given = dt + owed_[i];
        // Cleared before the part runs, so the missed time is handed over only once.
        owed_[i] = 0;
        part->step(static_cast<float>(given));
        // The stop has already dealt with the parts and the counters; calling finishPart now would
        // count this one down again.
        if (guard.ownerStopped())
            return;
        if (part->isDone()) {
            // A part that was given owed time can overshoot by more than dt; starting the minimum
            // at dt keeps the leftover within this step.
            leftover = std::min(leftover, part->getOvershoot());
            finishPart(i);
        }
    }
    if (running_ == 0)
        leftover_ = leftover;
}

void Spawn::update(float t)
{
    StepGuard guard(this, generation_, target_.get());
    const double time = std::clamp(static_cast<double>(t), 0.0, 1.0) * getDuration();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        // A finished part stays finished even if t moves back.
        if (finished_[i])
            continue;
        FiniteTimeAction* part = parts_[i].get();
        const double duration = part->getDuration();
        // With parts of 1 and 4 seconds, t = 0.5 gives time 2: the short part is finished and the
        // long one gets 2 / 4.
        if (t < 1.0f && time + kTimeEpsilon < duration) {
            part->update(static_cast<float>(time / duration));
        } else {
            part->update(1.0f);
            if (guard.ownerStopped())
                return;
            finishPart(i);
        }
        // No time needs to be owed here, as the next update places the remaining parts from t
        // alone.
        if (guard.targetLeft())
            return;
    }
}

bool Spawn::isDone() const
{
    return running_ == 0;
}

double Spawn::getOvershoot() const
{
    return isDone() ? leftover_ : 0.0;
}

Spawn* Spawn::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(parts_.size());
    for (const auto& part : parts_)
        copies.push_back(part->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(parts_.size());
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        FiniteTimeAction* part = parts_[i]->reverse();
        if (!part) {
            log("Spawn: part %zu has no reverse", i);
            return nullptr;
        }
        // A shorter part played backwards ends with the whole, so it waits first.
        const float wait = getDuration() - part->getDuration();
        // Parts of 1 and 3 seconds give waits of 2 and 0, so the longest part is used without a
        // wrapper.
        if (wait > 0)
            part = Sequence::create(DelayTime::create(wait), part);
        reversed.push_back(part);
    }
    return create(reversed);
}

} // namespace engine
