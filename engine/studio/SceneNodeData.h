#pragma once
// One node of a scene file as the file describes it, before any engine node
// exists: the parser fills it in (defaults for whatever the file leaves out)
// and the reader turns it into a Node, Sprite, label or particle system.
// Keeping the two steps apart lets the parser be tested and fuzzed without
// pictures, fonts or a renderer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color3B.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/studio/SceneFileFormat.h"

namespace engine {

struct SceneNodeData {
    using Type = scenefile::NodeType;
    using Align = scenefile::Align;

    Type type = Type::Node;
    std::string name;
    int tag = scenefile::kNoTag;
    Vec2 position;
    Vec2 anchor;
    // Read for plain nodes only; the other kinds size themselves.
    Size contentSize;
    float scaleX = 1;
    float scaleY = 1;
    float rotationSkewX = 0;
    float rotationSkewY = 0;
    uint8_t opacity = scenefile::kOpaque;
    bool visible = true;
    Color3B color;
    int zOrder = 0;

    // Sprite: the picture. Particle: the emitter file. Labels: the font.
    std::string file;
    // Labels.
    std::string text;
    float fontSize = scenefile::kDefaultFontSize;
    Align align = Align::Center;
    float wrapWidth = 0;
    // Particle.
    bool autoStart = true;

    // In the file's order, which is the order they are added in.
    std::vector<SceneNodeData> children;
};

} // namespace engine
