/*
 * Drives an inner interval action with curved progress. The base class keeps the clock, and
 * update() hands curve_(t) straight to the inner action's update(), so the inner action's own
 * elapsed time is not advanced here.
 */
#include "engine/actions/ActionEase.h"

#include <utility>

#include "engine/base/Log.h"

namespace engine {

ActionEase* ActionEase::create(ActionInterval* inner, Curve curve)
{
    return createAutoreleased<ActionEase>(inner, std::move(curve));
}

bool ActionEase::init(ActionInterval* inner, Curve curve)
{
    if (!inner || !curve) {
        log("ActionEase: %s", inner ? "no curve" : "no inner action");
        return false;
    }
    // Taking the inner duration makes both last equally long.
    initWithDuration(inner->getDuration());
    inner_ = inner;
    curve_ = std::move(curve);
    return true;
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop()
{
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    inner_->update(curve_(t));
}

ActionEase* ActionEase::clone() const
{
    // The inner action is cloned too, so the copies share no running state.
    return create(inner_->clone(), curve_);
}

ActionEase* ActionEase::reverse() const
{
    ActionInterval* reversed = inner_->reverse();
    if (!reversed)
        return nullptr;
    Curve forward = curve_;
    // For a forward curve of t * t, progress 0.5 gives 1 - 0.25 = 0.75.
    return create(reversed, [forward](float t) { return 1.0f - forward(1.0f - t); });
}

} // namespace engine
