#pragma once
// Turns the target by an angle (degrees, clockwise; negative turns
// counter-clockwise) over the duration. Turns of several full circles are
// kept as given: RotateBy 720 spins twice. The two-angle form turns the x
// and y axes separately (skew).
#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    static RotateBy* create(float duration, float degreesX, float degreesY);
    bool init(float duration, float degreesX, float degreesY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    // The same turn the other way.
    RotateBy* reverse() const override;

private:
    float turnX_ = 0;
    float turnY_ = 0;
    float startX_ = 0;
    float startY_ = 0;
};

} // namespace engine
