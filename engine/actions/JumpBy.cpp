/*
 * Adds a hop height to a straight-line move. Each update compares the node's position with the one
 * this action last set, so startWithTarget() must run first to give it a baseline.
 */
#include "engine/actions/JumpBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps)
{
    return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps)
{
    delta_ = delta;
    height_ = height;
    jumps_ = std::max(jumps, 0);
    return initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = lastSet_ = target ? target->getPosition() : Vec2{};
    landing_ = start_ + delta_;
    offset_ = Vec2{};
}

void JumpBy::update(float t)
{
    if (!target_)
        return;
    Vec2 expected = landing_;
    if (t != 1.0f) {
        // Progress within the current hop, 0 at take-off and 1 at landing.
        const double hops = static_cast<double>(t) * jumps_;
        const double hop = hops - std::floor(hops);
        // With two jumps, t = 0.25 is halfway through the first hop and the lift is 4 * height *
        // 0.5 * 0.5, the full height; at t = 0.5 it is 0.
        const float lift = static_cast<float>(4.0 * height_ * hop * (1.0 - hop));
        expected = start_ + delta_ * t + Vec2{0, lift};
    }
    offset_ += target_->getPosition() - lastSet_;
    lastSet_ = expected + offset_;
    target_->setPosition(lastSet_);
}

JumpBy* JumpBy::clone() const
{
    return create(duration_, delta_, height_, jumps_);
}

JumpBy* JumpBy::reverse() const
{
    // The height keeps its sign, so the way back arcs to the same side.
    return create(duration_, -delta_, height_, jumps_);
}

} // namespace engine
