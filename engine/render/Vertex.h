#pragma once
// One corner of a drawn triangle: position in engine space (points, y up),
// colour the texture is multiplied by (tint x opacity), and texture
// coordinate with (0,0) at the top-left of the texture and (1,1) at its
// bottom-right, the way its pixel rows are stored.
#include "engine/base/Color4B.h"
#include "engine/base/Vec2.h"

namespace engine {

struct Vertex {
    Vec2 position;
    Color4B colour;
    Vec2 uv;
};

} // namespace engine
