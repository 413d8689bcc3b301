#pragma once
// A full-window grouping node: content size of the window, placed by its
// bottom-left corner.
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

} // namespace engine
