#pragma once
// Watches one walk of a composite action (sequence, spawn, repeat) over its
// parts during a step. A part may run game code that stops or restarts the
// composite, removes the node from the scene (with or without clean-up) or
// pauses it; after that the walk must not go on to the next part, which
// would act on a node that has left. The guard keeps the composite and its
// node alive until the walk returns and says when to give up.
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Node;

class StepGuard {
public:
    // generation is the owner's counter, bumped by every start and stop.
    StepGuard(Ref* owner, const unsigned& generation, Node* target);
    ~StepGuard();
    StepGuard(const StepGuard&) = delete;
    StepGuard& operator=(const StepGuard&) = delete;

    // The owner was stopped or restarted since the walk began.
    bool ownerStopped() const { return generation_ != *liveGeneration_; }
    // The node was in play (in the running scene, not paused) when the walk
    // began and no longer is.
    bool targetLeft() const;
    bool interrupted() const { return ownerStopped() || targetLeft(); }

private:
    RefPtr<Ref> owner_;
    RefPtr<Node> target_;
    const unsigned* liveGeneration_;
    unsigned generation_;
    bool targetWasLive_;
};

} // namespace engine
