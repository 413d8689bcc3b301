#pragma once
// One named animation of an armature: its length in frames (frames run from
// 0 to duration inclusive), the play count stored by the editor (0 = loop)
// and the timelines of the bones, slots, mesh vertices, IK constraints and
// drawing order it changes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/skeleton/BoneTimeline.h"
#include "engine/skeleton/DeformTimeline.h"
#include "engine/skeleton/IkTimeline.h"
#include "engine/skeleton/SlotTimeline.h"

namespace engine {

struct AnimationData {
    std::string name;
    int64_t duration = 0;
    int playTimes = 1;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<DeformTimeline> deforms;
    std::vector<IkTimeline> ik;
    // Drawing orders (every slot index once, bottom first), held from key
    // to key; an empty one is the set-up order.
    Timeline<std::vector<int>> drawOrder;
};

} // namespace engine
