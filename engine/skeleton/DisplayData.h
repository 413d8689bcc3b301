#pragma once
// One picture a slot can show: the name of its region in the texture atlas
// and where it sits on the slot's bone. Displays of kinds we do not draw
// (meshes, nested armatures, bounding boxes) are kept as placeholders so
// that display indices still line up; they draw nothing.
#include <string>

#include "engine/skeleton/BoneTransform.h"

namespace engine {

struct DisplayData {
    std::string name;
    bool isImage = true;
    BoneTransform transform;
};

} // namespace engine
