/*
 * Turns the target by a fixed amount from the rotation it has at the start. Each update works from
 * the stored start angles rather than the last frame's, so rounding errors do not pile up.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees)
{
    return create(duration, degrees, degrees);
}

RotateBy* RotateBy::create(float duration, float degreesX, float degreesY)
{
    return createAutoreleased<RotateBy>(duration, degreesX, degreesY);
}

bool RotateBy::init(float duration, float degreesX, float degreesY)
{
    turnX_ = degreesX;
    turnY_ = degreesY;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    startX_ = target ? target->getRotationSkewX() : 0.0f;
    startY_ = target ? target->getRotationSkewY() : 0.0f;
}

void RotateBy::update(float t)
{
    if (!target_)
        return;
    // No wrapping to a full circle: from 350 with a turn of 720, halfway gives 710.
    const float x = startX_ + turnX_ * t;
    const float y = startY_ + turnY_ * t;
    // Equal angles are set as one plain rotation; only differing ones go through the separate skew
    // setters.
    if (x == y) {
        target_->setRotation(x);
    } else {
        target_->setRotationSkewX(x);
        target_->setRotationSkewY(y);
    }
}

RotateBy* RotateBy::clone() const
{
    return create(duration_, turnX_, turnY_);
}

RotateBy* RotateBy::reverse() const
{
    return create(duration_, -turnX_, -turnY_);
}

} // namespace engine
