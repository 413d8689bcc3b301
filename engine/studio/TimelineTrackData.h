#pragma once
// The keyframes of one animated property of one node of a scene file. The
// node is named by its path from the root ("ren/yanjing", "" for the root);
// the timeline finds it when it starts on a loaded tree.
#include <string>
#include <vector>

#include "engine/actions/Tween.h"
#include "engine/studio/SceneFileFormat.h"

namespace engine {

struct TimelineTrackData {
    using Property = scenefile::Property;

    struct Keyframe {
        int frame = 0;
        // Numeric kinds: x, y for position and scale; the angle or opacity
        // in [0]; r, g, b for colour.
        float value[3] = {0, 0, 0};
        bool visible = true;
        std::string image;
        // The curve of the segment this key starts; null holds the value
        // until the next key ("constant").
        tween::Curve ease = tween::linear;
    };

    std::string target;
    Property property = Property::Position;
    // At least one, frames strictly increasing.
    std::vector<Keyframe> keyframes;

    // Step kinds switch at keyframes and never blend.
    bool isStep() const { return scenefile::isStep(property); }
};

} // namespace engine
