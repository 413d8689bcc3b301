#pragma once
// The shape of a mesh display: a picture cut into triangles whose corners
// move on their own. Vertices are in the display's space (y down, like an
// image display's picture centred on its origin); uvs place each vertex on
// the picture, (0, 0) its top-left and (1, 1) its bottom-right.
//
// A skinned mesh is moved by several bones at once: each vertex lists the
// bones that pull it and their weights, and every such bone remembers where
// it stood when the mesh was bound to it (skinToBone maps a vertex from the
// mesh's bound space into that bone's own space). A skinned mesh is placed
// by its bones alone, not by its slot's bone or its display transform.
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Vec2.h"

namespace engine {

struct MeshData {
    struct Influence {
        int bone = 0;
        float weight = 0;
    };

    std::vector<Vec2> vertices;
    std::vector<Vec2> uvs;
    // Three vertex indices a triangle.
    std::vector<int> triangles;

    // Empty for a mesh that moves with its slot's bone.
    // influences[influenceStart[v] .. influenceStart[v + 1]) pull vertex v.
    std::vector<int> influenceStart;
    std::vector<Influence> influences;
    // Indexed by the armature's bones; identity for bones that pull nothing.
    std::vector<AffineTransform> skinToBone;

    bool isSkinned() const { return !influenceStart.empty(); }
};

} // namespace engine
