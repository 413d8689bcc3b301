#pragma once
// The animated state of one IK constraint: how strongly it reaches (blended
// from key to key) and which way its joint bends (held from key to key). A
// constraint without a timeline in an animation keeps its set-up state.
#include "engine/skeleton/Timeline.h"

namespace engine {

struct IkTimeline {
    struct State {
        float weight = 1;
        bool bendPositive = true;
    };

    // Index into the armature's IK constraints.
    int constraint = 0;
    Timeline<State> states;
};

} // namespace engine
