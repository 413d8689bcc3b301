#pragma once
// An inverse-kinematics constraint: after the pose is worked out, the bone
// (and with a chain of 1 its parent too) is turned so that its tip reaches
// the target bone's origin. With two bones the joint between them bends to
// one side of the line from the chain's root to the target: bendPositive
// puts it on the left of that line as seen on screen looking along it (the
// other side when the chain hangs from a mirrored bone). weight 0..1 blends
// between the animated pose and the reaching one.
#include <string>

namespace engine {

struct IkConstraintData {
    std::string name;
    int bone = 0;
    int target = 0;
    // 0: the bone alone; 1: the bone and its parent.
    int chain = 0;
    bool bendPositive = true;
    float weight = 1;
};

} // namespace engine
