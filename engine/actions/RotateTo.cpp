/*
 * Turns the target to a given angle by working out a signed turn once, at the start, and scaling
 * it by progress in update. Without a target the start angles count as 0 and update does nothing.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees)
{
    return create(duration, degrees, degrees);
}

RotateTo* RotateTo::create(float duration, float degreesX, float degreesY)
{
    return createAutoreleased<RotateTo>(duration, degreesX, degreesY);
}

bool RotateTo::init(float duration, float degreesX, float degreesY)
{
    endX_ = degreesX;
    endY_ = degreesY;
    return initWithDuration(duration);
}

float RotateTo::shortestTurn(float from, float to)
{
    // fmod keeps the sign of the plain difference, so +-180 stays as it is.
    float turn = std::fmod(to - from, 360.0f);
    // From 0 to 270 the remainder 270 becomes -90; from 30 to 400 the difference 370 has already
    // been cut to 10.
    if (turn > 180.0f)
        turn -= 360.0f;
    else if (turn < -180.0f)
        turn += 360.0f;
    return turn;
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    startX_ = target ? target->getRotationSkewX() : 0.0f;
    startY_ = target ? target->getRotationSkewY() : 0.0f;
    turnX_ = shortestTurn(startX_, endX_);
    turnY_ = shortestTurn(startY_, endY_);
}

void RotateTo::update(float t)
{
    if (!target_)
        return;
    // The end is written directly because start plus turn may be a full circle off: 350 + 20 would
    // give 370 for a target angle of 10.
    const float x = t == 1.0f ? endX_ : startX_ + turnX_ * t;
    const float y = t == 1.0f ? endY_ : startY_ + turnY_ * t;
    if (x == y) {
        target_->setRotation(x);
    } else {
        target_->setRotationSkewX(x);
        target_->setRotationSkewY(y);
    }
}

RotateTo* RotateTo::clone() const
{
    return create(duration_, endX_, endY_);
}

} // namespace engine
