#pragma once
// The animated offsets of one bone from its rest transform: a translation
// added to its position, a rotation (and extra skew of the y axis) added to
// its angles, and scales multiplied with its own. A bone without a timeline
// in an animation keeps its rest transform.
#include "engine/base/Vec2.h"
#include "engine/skeleton/Timeline.h"

namespace engine {

struct BoneTimeline {
    struct Rotation {
        float rotate = 0; // degrees, clockwise
        float skew = 0;
        // Turns towards the next key: 0 the short way, n > 0 clockwise
        // through n - 1 extra full turns, n < 0 likewise anticlockwise.
        int clockwise = 0;
    };

    int bone = 0;
    // Playback speed and phase of this timeline within its animation: it
    // reads its keys at frame / timeScale + timeOffset * duration, wrapped
    // round the animation's duration (older exports stagger bones this way).
    float timeScale = 1;
    float timeOffset = 0;
    Timeline<Vec2> translate;
    Timeline<Rotation> rotate;
    Timeline<Vec2> scale;
};

} // namespace engine
