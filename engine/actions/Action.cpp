/*
 * Binds actions to nodes through weak handles; stopping clears only the current target.
 */
#include "engine/actions/Action.h"

#include "engine/scene/Node.h"

namespace engine {

void Action::startWithTarget(Node* target)
{
    target_ = target;
    originalTarget_ = target;
}

void Action::stop()
{
    target_.reset();
}

} // namespace engine
