#pragma once
// A skin: for every slot of the armature (same index), the list of displays
// that slot can switch between.
#include <string>
#include <vector>

#include "engine/skeleton/DisplayData.h"

namespace engine {

struct SkinData {
    std::string name;
    std::vector<std::vector<DisplayData>> slotDisplays;
};

} // namespace engine
