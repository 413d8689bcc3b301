#pragma once
// Finds where the monkey should aim: the centres of the nodes of the
// running scene that look as if they could be pressed (sprites and menu
// items), shown (the node and all its ancestors visible), with their centre
// inside the window. Nodes that cover most of the window are backgrounds,
// not buttons, and are left out.
#include <vector>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {
class Node;
} // namespace engine

namespace desktop {

class MonkeyTargetFinder {
public:
    // In drawing-tree order (parents before children), window points.
    static std::vector<engine::Vec2> find(engine::Node* root, const engine::Size& window);
};

} // namespace desktop
