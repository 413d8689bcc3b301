#pragma once
// Moves the target by an offset in a number of hops over the duration. Each
// hop is a parabola over its share of the straight line, peaking height
// points above it halfway through the hop (a negative height hops
// downwards); between hops and at the end the node is back on the line, and
// it ends exactly at start + delta. Like MoveBy, it adds up with other moves
// of the same node.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

class JumpBy : public ActionInterval {
public:
    // Negative hop counts are taken as 0 (a plain move).
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    // The same hops backwards (-delta).
    JumpBy* reverse() const override;

    float getHeight() const { return height_; }
    int getJumps() const { return jumps_; }

protected:
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
    Vec2 start_;
    Vec2 landing_; // where the last hop ends, set at the start
    Vec2 lastSet_;
    Vec2 offset_;
};

} // namespace engine
