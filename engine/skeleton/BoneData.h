#pragma once
// One bone of an armature as the skeleton file sets it up: its name, its
// parent (an index into the armature's bones, -1 for a root) and its rest
// transform relative to the parent.
#include <string>

#include "engine/skeleton/BoneTransform.h"

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;
    BoneTransform transform;
};

} // namespace engine
