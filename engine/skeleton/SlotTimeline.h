#pragma once
// The animated state of one slot: which display it shows (always held from
// key to key) and its colour (blended). A slot without a timeline in an
// animation keeps its set-up display and colour.
#include "engine/skeleton/ColorTransform.h"
#include "engine/skeleton/Timeline.h"

namespace engine {

struct SlotTimeline {
    int slot = 0;
    // As for bone timelines.
    float timeScale = 1;
    float timeOffset = 0;
    Timeline<int> display;
    Timeline<ColorTransform> color;
};

} // namespace engine
