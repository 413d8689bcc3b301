#pragma once
// Turns the target to an angle (degrees, clockwise) over the duration, the
// short way round: from 350 to 10 it turns +20, from 10 to 350 it turns -20.
// A difference of exactly half a turn goes the way the plain difference
// points (0 -> 180 turns clockwise, 0 -> -180 counter-clockwise). At the end
// the rotation is exactly the angle asked for, not an equivalent one (10,
// not 370). The two-angle form turns the x and y axes separately (skew).
#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    static RotateTo* create(float duration, float degreesX, float degreesY);
    bool init(float duration, float degreesX, float degreesY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

    // The signed turn, at most half a turn either way, that takes an angle
    // of from degrees to one of to degrees (the rule above).
    static float shortestTurn(float from, float to);

private:
    float endX_ = 0;
    float endY_ = 0;
    float startX_ = 0;
    float startY_ = 0;
    float turnX_ = 0;
    float turnY_ = 0;
};

} // namespace engine
