#pragma once
// Writes a scene graph as JSON for people and tools reading what a script
// saw: per node its type (the C++ class without namespaces), name, tag,
// bounding box in world space, own and effective visibility (effective:
// the node and all its ancestors are visible), own opacity, local z-order
// and its children in drawing order.
#include <string>

namespace engine {
class Node;
} // namespace engine

namespace desktop {

class SceneDump {
public:
    // The subtree of root as a JSON document.
    static std::string toJson(engine::Node* root);
    // Writes it to path (parent folders are created); false with a
    // description in error when that failed.
    static bool write(engine::Node* root, const std::string& path, std::string& error);
    // The node's class name without namespaces ("Sprite", "Layer").
    static std::string typeName(const engine::Node& node);
};

} // namespace desktop
