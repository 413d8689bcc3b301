#pragma once
// The local transform of a bone or a display the way skeleton files store it:
// a translation, two skew angles and two scales, in the files' own space,
// which has y pointing down and angles turning clockwise on screen. skewY is
// the angle of the x axis and skewX the angle of the y axis, so equal skews
// are a plain rotation.
#include "engine/base/AffineTransform.h"

namespace engine {

struct BoneTransform {
    float x = 0;
    float y = 0;
    float skewX = 0; // degrees
    float skewY = 0; // degrees
    float scaleX = 1;
    float scaleY = 1;

    // The matrix in the files' y-down space.
    AffineTransform toMatrix() const;
    bool operator==(const BoneTransform&) const = default;
};

} // namespace engine
