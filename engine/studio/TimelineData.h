#pragma once
// The frame animation stored in a scene file: its frame rate, its length
// (the number of the last frame), the named animations (frame ranges) and
// the keyframe tracks. Shared, read-only, by every timeline made from it.
#include <string>
#include <vector>

#include "engine/studio/TimelineTrackData.h"

namespace engine {

struct TimelineData {
    struct Animation {
        std::string name;
        int start = 0;
        int end = 0;
    };

    float frameRate = scenefile::kDefaultFrameRate;
    // Frames run from 0 to duration.
    int duration = 0;
    std::vector<Animation> animations;
    std::vector<TimelineTrackData> tracks;

    // Null when the file names no such animation.
    const Animation* findAnimation(const std::string& name) const
    {
        for (const Animation& animation : animations)
            if (animation.name == name)
                return &animation;
        return nullptr;
    }
};

} // namespace engine
