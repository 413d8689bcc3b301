#pragma once
// One thing a slot can show: a picture (a region of the texture atlas), a
// mesh (a region cut into triangles), another armature of the same skeleton
// file playing on its own, or a bounding box (a hit area, never drawn).
// Displays of kinds we do not draw are kept as placeholders so that display
// indices still line up.
#include <memory>
#include <string>

#include "engine/skeleton/BoneTransform.h"
#include "engine/skeleton/MeshData.h"

namespace engine {

struct DisplayData {
    enum class Type { Image, Mesh, Armature, BoundingBox, Other };

    // The atlas region an image or mesh shows; the armature an armature
    // display plays.
    std::string name;
    Type type = Type::Image;
    // Same as type == Type::Image.
    bool isImage = true;
    BoneTransform transform;
    // Meshes only (shared between displays that share one shape).
    std::shared_ptr<const MeshData> mesh;
    // Armature displays: index into the skeleton's armatures, and the
    // animation the display starts ("" for the armature's default).
    int armature = -1;
    std::string animation;

    // Shows a region of the texture atlas.
    bool showsPicture() const { return type == Type::Image || type == Type::Mesh; }
};

} // namespace engine
