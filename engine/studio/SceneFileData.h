#pragma once
// A whole scene file once parsed: the design it is laid out for, the node
// tree and, when the file has one, its timeline.
#include <memory>

#include "engine/base/Size.h"
#include "engine/studio/SceneNodeData.h"
#include "engine/studio/TimelineData.h"

namespace engine {

struct SceneFileData {
    Size designSize{scenefile::kDesignWidth, scenefile::kDesignHeight};
    SceneNodeData root;
    // Null when the file has no timeline.
    std::shared_ptr<const TimelineData> timeline;
};

} // namespace engine
