/*
 * Completes on its first step, setting the done flag and leftover time before update() runs, so
 * code called from there already sees a finished action.
 */
#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
    leftover_ = 0;
}

void ActionInstant::step(float dt)
{
    done_ = true;
    leftover_ = dt;
    update(1.0f);
}

} // namespace engine
