/*
 * Reuses ScaleTo's update by turning the factors into end scales at each start.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/base/Log.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor)
{
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY)
{
    return createAutoreleased<ScaleBy>(duration, factorX, factorY);
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // Needs the start scale the base call has just read. The factors stay in givenX_ and givenY_,
    // so a second run multiplies again: 0.5 by 2 gives 1, then 2.
    endX_ = startX_ * givenX_;
    endY_ = startY_ * givenY_;
}

ScaleBy* ScaleBy::clone() const
{
    return create(duration_, givenX_, givenY_);
}

ScaleBy* ScaleBy::reverse() const
{
    if (givenX_ == 0 || givenY_ == 0) {
        log("ScaleBy: a factor of 0 has no reverse");
        return nullptr;
    }
    return create(duration_, 1.0f / givenX_, 1.0f / givenY_);
}

} // namespace engine
