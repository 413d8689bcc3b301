/*
 * Compares the target's present state with a snapshot taken at construction, so a target that was
 * null, paused or not running at the start never counts as having left.
 */
#include "engine/actions/detail/StepGuard.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {

bool inPlay(const Node* node)
{
    return node && node->isRunning() && !node->isPaused();
}

} // namespace

StepGuard::StepGuard(Ref* owner, const unsigned& generation, Node* target)
    : owner_(owner), target_(target), liveGeneration_(&generation), generation_(generation),
      targetWasLive_(inPlay(target))
{
}

StepGuard::~StepGuard() = default;

bool StepGuard::targetLeft() const
{
    return targetWasLive_ && !inPlay(target_.get());
}

} // namespace engine
