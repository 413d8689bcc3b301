#pragma once
// The animated vertex offsets of one mesh display (free-form deformation):
// every key holds an offset for each vertex, x and y in turn, added to the
// mesh's own vertices. The mesh is the display'th display of the slot in
// the skin'th skin of the armature; a slot showing another display, or an
// armature wearing another skin, is not deformed.
#include <vector>

#include "engine/skeleton/Timeline.h"

namespace engine {

struct DeformTimeline {
    int slot = 0;
    int skin = 0;
    int display = 0;
    // Playback speed and phase of this timeline within its animation.
    float timeScale = 1;
    float timeOffset = 0;
    // Two numbers per vertex of the mesh.
    Timeline<std::vector<float>> offsets;
};

} // namespace engine
