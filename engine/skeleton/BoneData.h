#pragma once
// One bone of an armature as the skeleton file sets it up: its name, its
// parent (an index into the armature's bones, -1 for a root), its rest
// transform relative to the parent, its length (how far its tip lies along
// its x axis, which is what IK reaches with) and which parts of its parent's
// transform it takes on. A bone that does not inherit scale or rotation is
// still placed by its parent's full transform; only its own axes ignore the
// parent's scale (it keeps the parent's direction and mirroring) or
// rotation.
#include <string>

#include "engine/skeleton/BoneTransform.h"

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;
    BoneTransform transform;
    float length = 0;
    bool inheritTranslation = true;
    bool inheritRotation = true;
    bool inheritScale = true;
};

} // namespace engine
