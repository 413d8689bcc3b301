/*
 * Moves the target's scale in a straight line from its value at the start to the end values, per
 * axis, with both axes set together when they are equal.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY)
{
    // Kept apart from the end scale because ScaleBy overwrites endX_ and endY_ at each start,
    // while clone needs the original arguments.
    givenX_ = endX_ = scaleX;
    givenY_ = endY_ = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    startX_ = target ? target->getScaleX() : 1.0f;
    startY_ = target ? target->getScaleY() : 1.0f;
}

void ScaleTo::update(float t)
{
    if (!target_)
        return;
    // The end value is used as it is, since the float sum could miss it by a rounding error.
    const float x = t == 1.0f ? endX_ : startX_ + (endX_ - startX_) * t;
    const float y = t == 1.0f ? endY_ : startY_ + (endY_ - startY_) * t;
    if (x == y) {
        target_->setScale(x);
    } else {
        target_->setScaleX(x);
        target_->setScaleY(y);
    }
}

ScaleTo* ScaleTo::clone() const
{
    return create(duration_, givenX_, givenY_);
}

} // namespace engine
